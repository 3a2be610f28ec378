// The construction driver: layer after layer until the stopping rule ends it,
// then the root choice. No screen: an observer is shown the progress.
//
// buildNetwork empties pool, builds, makes the chosen root the network
// (networkBuilt set) and leaves data as it was read (restoreSavedCopies).
// Counts beyond the tables (hasValidCounts), or tables of x and of the X
// values as read that differ in shape, are a std::invalid_argument.
#pragma once

#include <cstdint>

#include "network/layers.h"
#include "network/scores.h"
#include "network/stopping_rule.h"

namespace morvale {

struct ConstructionState {
    std::int16_t layerCount = 0;
    int inputCount = 0;
    double currentMinimum = startingCurrentMinimum;
    double previousMinimum = startingPreviousMinimum;
    const NetworkNode* bestNode = nullptr;
    const NetworkNode* previousBestNode = nullptr;
    double runningMinimum = startingRunningMinimum;
    bool firstLayer = true;
};

// Sees the construction as it goes; a plain ConstructionObserver sees nothing.
class ConstructionObserver {
public:
    virtual ~ConstructionObserver() = default;
    // After each candidate of layer state.layerCount; runningMinimum includes it.
    virtual void candidateMade(const ConstructionState&, int /*p*/, int /*q*/, const CandidateMade&) {}
    // After each layer: its best in currentMinimum, the next layer's inputs counted in inputCount.
    virtual void layerCompleted(const ConstructionState&) {}
};

struct ConstructionOutcome {
    const NetworkNode* root;  // none when no layer had a usable candidate
    std::int16_t layerCount;  // the network's layers, as the result line states them
};

ConstructionOutcome buildNetwork(DataSet& data, const StoppingRule& options, CandidatePool& pool, Network& network,
                                 ConstructionObserver& observer);

// The stopping rule: whether another layer is built.
bool continueBuilding(const ConstructionState& state, const StoppingRule& options);

// The best of the layer just completed becomes the current one.
void completeLayer(ConstructionState& state, const LayerBest& best);

// The last layer's best node, unless that layer made the error worse: then it
// is dropped and its predecessor's best node is the root.
const NetworkNode* chooseRoot(ConstructionState& state);

}  // namespace morvale
