#include "network/level_lists.h"

#include <cstddef>
#include <unordered_set>

namespace morvale {

LevelLists collectLevels(const NetworkNode& root) {
    LevelLists lists(static_cast<std::size_t>(root.level > 0 ? root.level : 0));
    std::unordered_set<const NetworkNode*> visited;
    std::vector<const NetworkNode*> pending{&root};
    while (!pending.empty()) {
        const NetworkNode* node = pending.back();
        pending.pop_back();
        if (!visited.insert(node).second) continue;
        // A node outside the root's levels cannot be listed; the file check refuses the gap it leaves.
        if (node->level >= 1 && node->level <= root.level)
            lists[static_cast<std::size_t>(node->level - 1)].push_back(node);
        if (node->kind == NodeKind::twoNodes) {
            pending.push_back(node->right);
            pending.push_back(node->left);
        }
    }
    return lists;
}

}  // namespace morvale
