#include "network/construction.h"

#include <stdexcept>
#include <utility>

#include "network/file_reals.h"

namespace morvale {

namespace {

void buildLayer(const ConstructionData& data, CandidatePool& pool, ConstructionState& state,
                ConstructionObserver& observer) {
    state.runningMinimum = startingRunningMinimum;
    ++state.layerCount;
    makeLayerCandidates(data, pool, state.inputCount, state.firstLayer, state.layerCount,
                        [&](int p, int q, const CandidateMade& made) {
                            if (made.error < state.runningMinimum) state.runningMinimum = made.error;
                            observer.candidateMade(state, p, q, made);
                        });
    completeLayer(state, selectLayerBest(pool));
    state.inputCount = buildNextLayerInputs(data, pool);
    state.firstLayer = false;
    releaseUnusedNodes(pool, state.inputCount, state.bestNode, state.previousBestNode);
    observer.layerCompleted(state);
}

}  // namespace

ConstructionResult buildNetwork(const ConstructionInput& input, CandidatePool& pool, ConstructionObserver& observer) {
    const DataTable& data = input.data.data;
    const ObservationTable& valuesAsRead = input.data.valuesAsRead;
    if (!hasValidCounts(data)) throw std::invalid_argument("a data set whose counts exceed its tables");
    if (data.x.rowCount() != valuesAsRead.rowCount() || data.x.columnCount() != valuesAsRead.columnCount()) {
        throw std::invalid_argument("x and the X values as read are tables of different shapes");
    }
    clearCandidatePool(pool);
    ConstructionState state;
    state.inputCount = data.variableCount;
    while (continueBuilding(state, input.stopping)) buildLayer(input.data, pool, state, observer);
    const bool limited = endedByLayerLimit(state, input.stopping);
    const NetworkNode* root = chooseRoot(state);
    Network network = takeNetwork(pool, root);
    if (root && input.destination == NetworkDestination::networkFile) network = roundedToFileReals(*root);
    return {std::move(network), state.layerCount, limited};
}

bool continueBuilding(const ConstructionState& state, const StoppingRule& options) {
    return state.layerCount < options.maxLayers && state.currentMinimum >= options.minimumError &&
           (1.0 - options.percentImprovement / 100.0) * state.previousMinimum > state.currentMinimum;
}

bool endedByLayerLimit(const ConstructionState& state, const StoppingRule& options) {
    StoppingRule unlimited = options;
    unlimited.maxLayers = unlimitedLayers;
    return !continueBuilding(state, options) && continueBuilding(state, unlimited);
}

void completeLayer(ConstructionState& state, const LayerBest& best) {
    state.previousMinimum = state.currentMinimum;
    state.previousBestNode = state.bestNode;
    state.currentMinimum = best.minimum;
    state.bestNode = best.best;
}

const NetworkNode* chooseRoot(ConstructionState& state) {
    if (state.currentMinimum <= state.previousMinimum) return state.bestNode;
    --state.layerCount;
    return state.previousBestNode;
}

}  // namespace morvale
