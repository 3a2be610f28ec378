// Evaluation of a network at a cost linear in its distinct nodes: a node shared
// by many parents is computed once per row, not once per path.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "network/network.h"

namespace morvale {

// Every node reachable from root once, each after its inputs: the first-layer
// nodes first, then the others, left input before right.
std::vector<const NetworkNode*> evaluationOrder(const NetworkNode& root);

// The X variables the nodes below root read, each once, in increasing order.
std::vector<int> usedVariables(const NetworkNode& root);

// Whether any node below root keeps its output within bounds: such a network
// is no longer one polynomial.
bool hasClippedNode(const NetworkNode& root);

// A node with its inputs: X variables for a first-layer node, earlier
// entries of the list for the others.
struct EvaluationStep {
    NetworkNode node;
    std::int32_t left;
    std::int32_t right;
};

// The nodes of evaluationOrder(root), each with its inputs.
std::vector<EvaluationStep> evaluationSteps(const NetworkNode& root);

class NodeEvaluator {
public:
    explicit NodeEvaluator(const NetworkNode& root);

    // The root's output for row (row[v] the value of X variable v), equal to
    // the bit to the node-by-node recursive evaluation. Allocates nothing.
    // std::out_of_range when row has no value for a variable of the network.
    double evaluate(std::span<const double> row);

    std::size_t nodeCount() const { return steps_.size(); }

private:
    // Each node after all of its inputs, with a copy of it close at hand. The
    // first firstLayerCount_ are twoVariables nodes, whose inputs are row elements;
    // the inputs of the others are earlier entries of values_.
    std::vector<EvaluationStep> steps_;
    std::size_t firstLayerCount_ = 0;
    std::size_t largestVariable_ = 0;
    std::vector<double> values_;
};

}  // namespace morvale
