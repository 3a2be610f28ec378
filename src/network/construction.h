// The construction driver: layer after layer until the stopping rule ends it,
// then the root choice. No screen: an observer is shown the progress.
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

// The file a network is built to be saved in. A network file holds 6-byte
// reals: a network for one has its coefficients rounded to them as the
// construction ends, so that everything computed from it before a save is
// what the file read back gives. JSON keeps every bit. The caller sees that
// the data fit a network file (the menus' tables always do).
enum class NetworkDestination : std::uint8_t { json, networkFile };

struct ConstructionInput {
    ConstructionData data;
    StoppingRule stopping;
    NetworkDestination destination = NetworkDestination::json;
};

struct ConstructionResult {
    Network network;                 // no root when no layer had a usable candidate
    std::int16_t layerCount;         // the network's layers, as the result line states them
    bool endedByLayerLimit = false;  // the error still met the rest of the rule when the limit was reached
};

// Empties pool and builds in it; the data is only read, so a construction
// that throws leaves it as it was. Counts beyond the tables (hasValidCounts),
// or values as read of another shape than x, are a std::invalid_argument.
ConstructionResult buildNetwork(const ConstructionInput& input, CandidatePool& pool, ConstructionObserver& observer);

// Where a construction's rows are: what makes a layer's candidates in the
// pool and what computes the next layer's columns from the nodes it carries.
// The rest of a construction is the same wherever they are.
class LayerRows {
public:
    virtual ~LayerRows() = default;
    virtual void makeCandidates(CandidatePool& pool, const ConstructionState& state,
                                const CandidateObserver& afterEach) = 0;
    virtual void carry(CandidatePool& pool, const CarriedLayer& layer) = 0;
};

// The construction on rows of variableCount X variables: empties pool, builds
// layers until the stopping rule ends it, chooses the root.
ConstructionResult construct(LayerRows& rows, int variableCount, const StoppingRule& stopping,
                             NetworkDestination destination, CandidatePool& pool, ConstructionObserver& observer);

// The stopping rule: whether another layer is built.
bool continueBuilding(const ConstructionState& state, const StoppingRule& options);

// Whether the layer limit alone keeps the rule from building another layer.
bool endedByLayerLimit(const ConstructionState& state, const StoppingRule& options);

// The best of the layer just completed becomes the current one.
void completeLayer(ConstructionState& state, const LayerBest& best);

// The last layer's best node, unless that layer made the error worse: then it
// is dropped and its predecessor's best node is the root.
const NetworkNode* chooseRoot(ConstructionState& state);

}  // namespace morvale
