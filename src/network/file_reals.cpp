/*
 * Copies a network with rounded coefficients, mapping each original node to its copy, so that a
 * node with two parents remains one node in the result.
 */
#include "network/file_reals.h"

#include <unordered_map>

#include "network/level_lists.h"
#include "platform/real6.h"

namespace morvale {

Network roundedToFileReals(const NetworkNode& root) {
    std::unordered_map<const NetworkNode*, const NetworkNode*> copies;
    Network network;
    // Level by level from the first, so that a node's inputs are copied before it.
    for (const auto& level : collectLevels(root)) {
        for (const NetworkNode* node : level) {
            NetworkNode copy = *node;
            for (double* coefficient : {&copy.a, &copy.b, &copy.c, &copy.d, &copy.e, &copy.f}) {
                *coefficient = roundToReal6(*coefficient);
            }
            if (copy.kind == NodeKind::twoNodes) {
                // Until here the copy points to the original's inputs; without the exchange the
                // new network would depend on nodes it does not own.
                copy.left = copies.at(node->left);
                copy.right = copies.at(node->right);
            }
            copies[node] = network.nodes.create(copy);
        }
    }
    network.root = copies.at(&root);
    return network;
}

}  // namespace morvale
