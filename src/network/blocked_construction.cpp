/*
 * Builds a network from sums delivered by callbacks, without reading a row itself.
 * buildBlockedNetwork checks the input and gives construct an adapter, which for each layer asks
 * for training sums, solves the fits, asks for checking sums under that solution and fills the
 * pool.
 */
#include "network/blocked_construction.h"

#include <stdexcept>
#include <utility>

namespace morvale {

namespace {

// Every block's sums and none other: a fold that missed a block or summed another layer is refused.
template <class Sums>
Sums checkedTotal(BlockOrderSums<Sums> folded, int blockCount, int inputCount) {
    if (folded.blockCount != blockCount) throw std::invalid_argument("sums of another number of blocks than asked for");
    // The length is compared as well as the input count, so a right count with a cut-off array is
    // refused too.
    if (folded.sums.inputCount != inputCount || folded.sums.values.size() != Sums::sizeFor(inputCount)) {
        throw std::invalid_argument("sums of another layer than asked for");
    }
    return std::move(folded.sums);
}

// Keeps only a reference, so the BlockedRows must outlive it.
class HeldElsewhere final : public LayerRows {
public:
    explicit HeldElsewhere(const BlockedRows& rows) : rows_(rows) {}

    void makeCandidates(CandidatePool& pool, const ConstructionState& state,
                        const CandidateObserver& afterEach) override {
        // Reset before the early return, so a layer without pairs leaves no candidates counted
        // from the layer before.
        pool.candidateCount = 0;
        pool.madeCount = 0;
        const int n = state.inputCount;
        if (pairCount(n) == 0) return;
        const LayerShape shape{n, state.firstLayer};
        const BlockLayout& layout = rows_.layout;
        const TrainingSums training = checkedTotal(rows_.trainingSums(shape), layout.trainingBlockCount(), n);
        const LayerSolution solution = solveLayer(training, layout.trainingCount, pool.fitSettings);
        // Needs the solved layer, so it cannot be merged with the first request; it spans all
        // blocks, not just the training ones.
        const CheckingSums checking = checkedTotal(rows_.checkingSums(shape, solution), layout.blockCount(), n);
        storeLayerFits(solution, checking, pool.fits);
        storeLayerCandidates(pool, n, rows_.variableCount, state.firstLayer, state.layerCount, afterEach);
    }

    void carry(CandidatePool&, const CarriedLayer& layer) override { rows_.carry(layer); }

private:
    const BlockedRows& rows_;
};

}  // namespace

ConstructionResult buildBlockedNetwork(const BlockedConstructionInput& input, CandidatePool& pool,
                                       ConstructionObserver& observer) {
    input.rows.layout.check();
    if (input.rows.variableCount < 0) throw std::invalid_argument("a negative number of X variables");
    if (!isDefaultSelection(pool.selection)) {
        throw std::invalid_argument("only the menus' node form, criterion and node fit are built from blocks' sums");
    }
    // An empty std::function would otherwise throw only when first called, with construction
    // already under way.
    if (!input.rows.trainingSums || !input.rows.checkingSums || !input.rows.carry) {
        throw std::invalid_argument("blocks of rows without a way to sum or carry them");
    }
    HeldElsewhere rows(input.rows);
    return construct(rows, input.rows.variableCount, input.stopping, input.destination, pool, observer);
}

}  // namespace morvale
