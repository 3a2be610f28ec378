#include "network/evaluator.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace morvale {

NodeEvaluator::NodeEvaluator(const NetworkNode& root) {
    // Depth-first, left input before right, each node placed after its
    // inputs; iterative because a network may be thousands of layers deep.
    std::unordered_map<const NetworkNode*, std::int32_t> position;
    std::vector<std::pair<const NetworkNode*, bool>> pending{{&root, false}};
    while (!pending.empty()) {
        auto [node, inputsPlaced] = pending.back();
        pending.pop_back();
        if (position.contains(node)) continue;
        if (node->kind == 0) {
            position.emplace(node, static_cast<std::int32_t>(steps_.size()));
            steps_.push_back({*node, node->leftVariable, node->rightVariable});
        } else if (inputsPlaced) {
            position.emplace(node, static_cast<std::int32_t>(steps_.size()));
            steps_.push_back({*node, position.at(node->left), position.at(node->right)});
        } else {
            pending.push_back({node, true});
            pending.push_back({node->right, false});
            pending.push_back({node->left, false});
        }
    }
    values_.resize(steps_.size());
}

double NodeEvaluator::evaluate(const InputRow& row) {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        const auto left = static_cast<std::size_t>(step.left);
        const auto right = static_cast<std::size_t>(step.right);
        values_[i] = step.node.kind == 0 ? nodePolynomial(step.node, row[left], row[right])
                                         : nodePolynomial(step.node, values_[left], values_[right]);
    }
    return values_.back();
}

double evaluateNode(const NetworkNode& node, const InputRow& row) {
    return NodeEvaluator(node).evaluate(row);
}

}  // namespace morvale
