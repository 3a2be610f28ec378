// Create Network: layer after layer until the error stops improving.
#pragma once

#include <cstdint>

#include "network/layers.h"
#include "shell/workspace.h"

namespace morvale {

struct ConstructionState {
    std::int16_t layerCount = 0;
    std::int16_t inputCount = 0;
    double currentMinimum = 50000.0;
    double previousMinimum = 100000.0;
    const NetworkNode* bestNode = nullptr;
    const NetworkNode* previousBestNode = nullptr;
    double runningMinimum = 100000.0;
    bool firstLayer = true;
};

// The stopping rule: whether another layer is built.
bool continueBuilding(const ConstructionState& state, const RunOptions& options);

// The best of the layer just completed becomes the current one.
void completeLayer(ConstructionState& state, const LayerBest& best);

// The last layer's best node, unless that layer made the error worse: then it
// is dropped and its predecessor's best node is the root.
const NetworkNode* chooseRoot(ConstructionState& state);

}  // namespace morvale
