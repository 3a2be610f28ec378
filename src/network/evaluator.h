// Evaluation of a network at a cost linear in its distinct nodes: a node shared
// by many parents is computed once per row, not once per path.
#pragma once

#include <cstdint>
#include <vector>

#include "network/network.h"

namespace morvale {

// Every node reachable from root once, each after its inputs: the first-layer
// nodes first, then the others, left input before right.
std::vector<const NetworkNode*> evaluationOrder(const NetworkNode& root);

class NodeEvaluator {
public:
    explicit NodeEvaluator(const NetworkNode& root);

    // The root's output for row, equal to the bit to the node-by-node
    // recursive evaluation. Allocates nothing.
    double evaluate(const InputRow& row);

    std::size_t nodeCount() const { return steps_.size(); }

private:
    // One node, after all of its inputs, with a copy of it close at hand. The
    // first firstLayerCount_ are kind 0 nodes, whose inputs are row elements;
    // the inputs of the others are earlier entries of values_.
    struct Step {
        NetworkNode node;
        std::int32_t left;
        std::int32_t right;
    };
    std::vector<Step> steps_;
    std::size_t firstLayerCount_ = 0;
    std::vector<double> values_;
};

}  // namespace morvale
