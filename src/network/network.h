// The model: two-input quadratic nodes in layers, hanging from one root.
#pragma once

#include <span>

#include "dataset/data_set.h"
#include "network/node.h"
#include "network/node_pool.h"

namespace morvale {

using InputRow = VariableRow;

struct Network {
    const NetworkNode* root = nullptr;  // none until a network is built or read, and after a build without layers
    NodePool nodes;                     // owns root and every node below it
};

// A network has been built or read, and it has an output node: a build
// that found no usable candidate leaves none, which the commands treat as no
// network at all.
inline bool isUsable(const Network& network) { return network.root != nullptr; }

// The network's output for one row. It prepares a NodeEvaluator each time, so
// a caller that evaluates many rows should keep one NodeEvaluator instead.
double evaluateNode(const NetworkNode& node, std::span<const double> row);

// Makes root, whose nodes live in nodes, the network; the nodes of the network
// it replaces are released.
void replaceNetwork(Network& network, NodePool&& nodes, const NetworkNode* root);

}  // namespace morvale
