/*
 * Builds a network layer by layer: each round makes candidates, records the best, computes the
 * carried columns and frees the nodes no longer needed, until the error stops improving enough or
 * a limit is met. The state passed through every step holds the best nodes and errors of the last
 * two layers, which decide both whether to go on and which node becomes the root. Where the rows
 * are is hidden behind an interface; the implementation here reads tables in memory.
 */
#include "network/construction.h"

#include <stdexcept>
#include <utility>

#include "network/file_reals.h"

namespace morvale {

namespace {

void buildLayer(LayerRows& rows, int variableCount, CandidatePool& pool, ConstructionState& state,
                ConstructionObserver& observer) {
    // The running minimum belongs to one layer, so it starts afresh here, while currentMinimum
    // still holds the previous layer's result until completeLayer.
    state.runningMinimum = startingRunningMinimum;
    ++state.layerCount;
    rows.makeCandidates(pool, state, [&](int p, int q, const CandidateMade& made) {
        if (made.error < state.runningMinimum) state.runningMinimum = made.error;
        observer.candidateMade(state, p, q, made);
    });
    completeLayer(state, selectLayerBest(pool));
    const CarriedChoice carried = chooseCarried(pool, variableCount);
    rows.carry(pool, carried.layer);
    state.inputCount = takeCarriedAsInputs(pool, carried.numbers);
    state.firstLayer = false;
    // Both best nodes are kept besides the new inputs, since chooseRoot may return either, and
    // neither need be among the carried nodes.
    releaseUnusedNodes(pool, state.inputCount, state.bestNode, state.previousBestNode);
    observer.layerCompleted(state);
}

// The rows of tables at hand.
class TableRows final : public LayerRows {
public:
    explicit TableRows(const ConstructionData& data) : data_(data) {}
    void makeCandidates(CandidatePool& pool, const ConstructionState& state,
                        const CandidateObserver& afterEach) override {
        makeLayerCandidates(data_, pool, state.inputCount, state.firstLayer, state.layerCount, afterEach);
    }
    void carry(CandidatePool& pool, const CarriedLayer& layer) override { carryIntoPool(data_, pool, layer); }

private:
    // Only a reference, so the data must outlive this object; buildNetwork holds it for the whole
    // construction.
    const ConstructionData& data_;
};

}  // namespace

ConstructionResult construct(LayerRows& rows, int variableCount, const StoppingRule& stopping,
                             NetworkDestination destination, CandidatePool& pool, ConstructionObserver& observer) {
    clearCandidatePool(pool);
    ConstructionState state;
    state.inputCount = variableCount;
    while (continueBuilding(state, stopping)) buildLayer(rows, variableCount, pool, state, observer);
    const bool limited = endedByLayerLimit(state, stopping);
    // May take one off layerCount, so the result reads the count only after this call.
    const NetworkNode* root = chooseRoot(state);
    Network network = takeNetwork(pool, root);
    // Still reads through root after takeNetwork, so the node must stay alive until here. Without
    // a root there is nothing to round.
    if (root && destination == NetworkDestination::networkFile) network = roundedToFileReals(*root);
    return {std::move(network), state.layerCount, limited};
}

ConstructionResult buildNetwork(const ConstructionInput& input, CandidatePool& pool, ConstructionObserver& observer) {
    const DataTable& data = input.data.data;
    const ObservationTable& valuesAsRead = input.data.valuesAsRead;
    // Both checks come before construct, which empties the pool, so refused input leaves the pool
    // as it was.
    if (!hasValidCounts(data)) throw std::invalid_argument("a data set whose counts exceed its tables");
    if (data.x.rowCount() != valuesAsRead.rowCount() || data.x.columnCount() != valuesAsRead.columnCount()) {
        throw std::invalid_argument("x and the X values as read are tables of different shapes");
    }
    TableRows rows(input.data);
    return construct(rows, data.variableCount, input.stopping, input.destination, pool, observer);
}

// The error must fall by more than the given percentage: with 5 percent and a previous minimum of
// 0.20 the bound is 0.19, so 0.18 goes on and 0.195 stops. A NaN minimum fails the comparisons and
// stops too.
bool continueBuilding(const ConstructionState& state, const StoppingRule& options) {
    return state.layerCount < options.maxLayers && state.currentMinimum >= options.minimumError &&
           (1.0 - options.percentImprovement / 100.0) * state.previousMinimum > state.currentMinimum;
}

// Asks the rule twice, the second time with the limit lifted; only a construction that would then
// go on was ended by the limit.
bool endedByLayerLimit(const ConstructionState& state, const StoppingRule& options) {
    StoppingRule unlimited = options;
    unlimited.maxLayers = unlimitedLayers;
    return !continueBuilding(state, options) && continueBuilding(state, unlimited);
}

void completeLayer(ConstructionState& state, const LayerBest& best) {
    // The old values must move to previous before the new ones overwrite them.
    state.previousMinimum = state.currentMinimum;
    state.previousBestNode = state.bestNode;
    state.currentMinimum = best.minimum;
    state.bestNode = best.best;
}

const NetworkNode* chooseRoot(ConstructionState& state) {
    // A tie keeps the last layer. If the errors went 0.10, then 0.12, the last layer is dropped
    // from the count and the node that gave 0.10 is returned.
    if (state.currentMinimum <= state.previousMinimum) return state.bestNode;
    --state.layerCount;
    return state.previousBestNode;
}

}  // namespace morvale
