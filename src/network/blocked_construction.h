// The construction on rows it does not hold: blocks of rows kept by others
// (threads, processes, machines) give each layer's sums, which are combined
// here in block order, and compute the carried columns where they are. The
// network is bit for bit the one buildNetwork builds from the same rows in
// blocks of the same size, however the blocks are spread.
#pragma once

#include <functional>
#include <vector>

#include "network/construction.h"
#include "network/row_blocks.h"

namespace morvale {

struct BlockedRows {
    BlockLayout layout;
    int variableCount = 0;
    // The training sums of blocks 1..layout.trainingBlockCount() folded in block order (foldedOnto).
    std::function<BlockOrderSums<TrainingSums>(const LayerShape&)> trainingSums;
    // The checking sums of blocks 1..layout.blockCount() under solution, folded in block order.
    std::function<BlockOrderSums<CheckingSums>(const LayerShape&, const LayerSolution&)> checkingSums;
    // Every block computes the next layer's columns from layer.
    std::function<void(const CarriedLayer&)> carry;
};

struct BlockedConstructionInput {
    BlockedRows rows;
    StoppingRule stopping;
    NetworkDestination destination = NetworkDestination::json;
};

// Empties pool and builds in it as buildNetwork does, the pool's fit
// settings solving each layer. A layout that does not hold (BlockLayout::check),
// sums of another count or layer than asked for, or a selection other than
// the default (whose criteria are no sums over blocks) are a std::invalid_argument.
ConstructionResult buildBlockedNetwork(const BlockedConstructionInput& input, CandidatePool& pool,
                                       ConstructionObserver& observer);

}  // namespace morvale
