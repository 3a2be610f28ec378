// The nodes of a network level by level, for the commands that list or draw them.
#pragma once

#include <vector>

#include "network/node.h"

namespace morvale {

using LevelLists = std::vector<std::vector<const NetworkNode*>>;

// The nodes reachable from root, lists[L - 1] holding those of level L in the
// order a walk from the root first meets them, left input before right. One
// walk that visits each node once gives every level's list.
LevelLists collectLevels(const NetworkNode& root);

}  // namespace morvale
