/*
 * Installs a root with its pool, whose move keeps node addresses.
 */
#include "network/network.h"

#include <utility>

namespace morvale {

void replaceNetwork(Network& network, NodePool&& nodes, const NetworkNode* root) {
    network.root = root;
    network.nodes = std::move(nodes);
}

}  // namespace morvale
