#include "network/blocked_construction.h"

#include <stdexcept>
#include <utility>

namespace morvale {

namespace {

// Block 1's sums, then each next block's added to them.
template <class Sums>
Sums combinedInBlockOrder(std::vector<Sums> blocks, std::size_t count, int inputCount) {
    if (blocks.size() != count) throw std::invalid_argument("sums of another number of blocks than asked for");
    Sums total = Sums::zero(inputCount);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (blocks[k].inputCount != inputCount) throw std::invalid_argument("sums of another layer than asked for");
        total = k == 0 ? Sums::of(inputCount, std::move(blocks[k].values)) : combine(std::move(total), blocks[k]);
    }
    return total;
}

class HeldElsewhere final : public LayerRows {
public:
    explicit HeldElsewhere(const BlockedRows& rows) : rows_(rows) {}

    void makeCandidates(CandidatePool& pool, const ConstructionState& state,
                        const CandidateObserver& afterEach) override {
        pool.candidateCount = 0;
        pool.madeCount = 0;
        const int n = state.inputCount;
        if (pairCount(n) == 0) return;
        const LayerShape shape{n, state.firstLayer};
        const BlockLayout& layout = rows_.layout;
        const TrainingSums training =
            combinedInBlockOrder(rows_.trainingSums(shape), static_cast<std::size_t>(layout.trainingBlockCount()), n);
        const LayerSolution solution = solveLayer(training, layout.trainingCount, pool.fitSettings);
        const CheckingSums checking =
            combinedInBlockOrder(rows_.checkingSums(shape, solution), static_cast<std::size_t>(layout.blockCount()), n);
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
        throw std::invalid_argument("only the default node form and criterion are built from blocks' sums");
    }
    if (!input.rows.trainingSums || !input.rows.checkingSums || !input.rows.carry) {
        throw std::invalid_argument("blocks of rows without a way to sum or carry them");
    }
    HeldElsewhere rows(input.rows);
    return construct(rows, input.rows.variableCount, input.stopping, input.destination, pool, observer);
}

}  // namespace morvale
