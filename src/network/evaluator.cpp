/*
 * Turns a network of shared nodes into a flat list of steps and computes its output from that
 * list. A depth-first walk puts inputs before the nodes that use them, evaluationOrder moves
 * first-layer nodes to the front and drops repeats, and evaluationSteps replaces node pointers by
 * positions in the list. NodeEvaluator keeps these steps and one value per step, filled from front
 * to back for a row. Since evaluate writes to that shared buffer, one evaluator must not serve two
 * threads at once.
 */
#include "network/evaluator.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace morvale {

namespace {

// Every node reachable from root once, each after its inputs: depth first,
// left input before right, iterative because a network may be thousands of
// layers deep.
std::vector<const NetworkNode*> inputsFirstOrder(const NetworkNode& root) {
    std::vector<const NetworkNode*> order;
    std::unordered_set<const NetworkNode*> seen;
    std::vector<std::pair<const NetworkNode*, bool>> pending{{&root, false}};
    while (!pending.empty()) {
        auto [node, inputsDone] = pending.back();
        pending.pop_back();
        // First-layer nodes skip the seen check, so one with several parents can appear here
        // repeatedly; evaluationOrder keeps its first appearance.
        if (inputsDone || node->kind == NodeKind::twoVariables) {
            order.push_back(node);
        } else if (seen.insert(node).second) {
            // The stack returns the last entry first: left, then right, then the node itself,
            // marked as having its inputs done.
            pending.push_back({node, true});
            pending.push_back({node->right, false});
            pending.push_back({node->left, false});
        }
    }
    return order;
}

}  // namespace

std::vector<const NetworkNode*> evaluationOrder(const NetworkNode& root) {
    const std::vector<const NetworkNode*> order = inputsFirstOrder(root);
    std::vector<const NetworkNode*> result;
    std::unordered_set<const NetworkNode*> placed;
    // First-layer nodes need nothing else, so they can all go first.
    for (const NetworkNode* node : order) {
        if (node->kind == NodeKind::twoVariables && placed.insert(node).second) result.push_back(node);
    }
    // Filtering keeps the relative order of the walk, so inputs still precede their parents and
    // the root still comes last.
    for (const NetworkNode* node : order) {
        if (node->kind == NodeKind::twoNodes && placed.insert(node).second) result.push_back(node);
    }
    return result;
}

std::vector<int> usedVariables(const NetworkNode& root) {
    std::vector<int> used;
    for (const NetworkNode* node : evaluationOrder(root)) {
        if (node->kind != NodeKind::twoVariables) continue;
        used.push_back(node->leftVariable);
        used.push_back(node->rightVariable);
    }
    std::ranges::sort(used);
    // unique removes only neighbouring duplicates, so the sort has to come first.
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

bool hasClippedNode(const NetworkNode& root) {
    return std::ranges::any_of(evaluationOrder(root), [](const NetworkNode* node) { return node->range.bounded(); });
}

std::vector<EvaluationStep> evaluationSteps(const NetworkNode& root) {
    std::vector<EvaluationStep> steps;
    std::unordered_map<const NetworkNode*, std::int32_t> position;
    for (const NetworkNode* node : evaluationOrder(root)) {
        const bool firstLayer = node->kind == NodeKind::twoVariables;
        // The lookup relies on evaluationOrder: both inputs already have a position, and at would
        // throw if one had not.
        steps.push_back({*node, firstLayer ? node->leftVariable : position.at(node->left),
                         firstLayer ? node->rightVariable : position.at(node->right)});
        position.emplace(node, static_cast<std::int32_t>(steps.size() - 1));
    }
    return steps;
}

NodeEvaluator::NodeEvaluator(const NetworkNode& root) : steps_(evaluationSteps(root)) {
    // Each kind has a loop of its own in evaluate, without a branch per node.
    for (const EvaluationStep& step : steps_) {
        // Stopping at the first other node is enough because the first-layer nodes stand at the
        // front.
        if (step.node.kind != NodeKind::twoVariables) break;
        ++firstLayerCount_;
        largestVariable_ =
            std::max({largestVariable_, static_cast<std::size_t>(step.left), static_cast<std::size_t>(step.right)});
    }
    values_.resize(steps_.size());
}

double NodeEvaluator::evaluate(std::span<const double> row) {
    // Variables index the row directly: if the largest is 3, the row needs at least 4 elements.
    if (row.size() <= largestVariable_) throw std::out_of_range("a row without every X variable of the network");
    std::size_t i = 0;
    for (; i < firstLayerCount_; ++i) {
        const EvaluationStep& step = steps_[i];
        values_[i] = nodePolynomial(step.node, row[static_cast<std::size_t>(step.left)],
                                    row[static_cast<std::size_t>(step.right)]);
    }
    for (; i < steps_.size(); ++i) {
        const EvaluationStep& step = steps_[i];
        values_[i] = nodePolynomial(step.node, values_[static_cast<std::size_t>(step.left)],
                                    values_[static_cast<std::size_t>(step.right)]);
    }
    // The root is the last step, so its value is the last one written.
    return values_.back();
}

// The steps are rebuilt for this one row; for many rows, keep a NodeEvaluator.
double evaluateNode(const NetworkNode& node, std::span<const double> row) { return NodeEvaluator(node).evaluate(row); }

}  // namespace morvale
