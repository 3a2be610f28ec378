/*
 * Makes the candidate nodes of a layer from pairs of its inputs, picks the best one and turns the
 * chosen ones into the inputs of the next layer. Candidates are fitted in one of three ways,
 * depending on the pool's settings, and end up as a node and a record under the same number in the
 * pool's tables. Choosing reads those tables, after which the carried nodes move to the layer
 * inputs and the records are emptied, so the layer's best must be selected before that step.
 * Column k of the carried table and layer input k must stay the same node, as later fits read the
 * one and later nodes point to the other. Nodes that nothing kept can reach are released between
 * layers, and at the end the rest are handed over with the network.
 */
#include "network/layers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <stdexcept>
#include <vector>

#include "network/candidate_kernels.h"
#include "network/carried_layer.h"
#include "network/fold_fits.h"

namespace morvale {

namespace {

// Room in the candidate tables for numbers 1..count.
void reserveCandidates(CandidatePool& pool, std::size_t count) {
    // Numbers start at 1 and element 0 is unused, so count candidates need count + 1 elements. The
    // tables only grow here.
    if (pool.candidateRecords.size() <= count) pool.candidateRecords.resize(count + 1);
    if (pool.candidateNodes.size() <= count) pool.candidateNodes.resize(count + 1);
}

// The most candidates a layer carries into the next: keepAtMost, when below
// the number of X variables, stands for it.
int carriedAtMost(const CandidatePool& pool, int variableCount) {
    return pool.keepAtMost > 0 ? std::min(pool.keepAtMost, variableCount) : variableCount;
}

// The candidates of a layer as they are made, in pair order: every one, or
// for a layer wider than everyCandidateKept only the best `best` by error
// (ties: the lower number), which hold every candidate it may carry and its
// best node, whatever it carries.
class LayerKeeper {
public:
    // At least one candidate is kept even for a best of 0: the layer's best node must survive, and
    // offer reads the front of the heap once it holds best_ candidates.
    LayerKeeper(std::size_t count, int best)
        : keepAll_(count <= everyCandidateKept), best_(static_cast<std::size_t>(std::max(best, 1))) {
        kept_.reserve(keepAll_ ? count : best_);
    }

    // Offers must come in pair order, since with every candidate kept nothing sorts them later. In
    // a wide layer with best_ = 2, errors 0.5 and 0.3 fill the heap, and 0.4 then replaces 0.5 at
    // its front. Another 0.4 with a higher number is turned away by the tie rule. The negated
    // comparison also drops a NaN error, which would break the heap's order.
    void offer(int number, int p, int q, const CandidateFit& fit) {
        const Kept candidate{number, p, q, fit};
        if (keepAll_) {
            kept_.push_back(candidate);
        } else if (!(fit.error < noRemainingError)) {
            return;  // neither carried nor best
        } else if (kept_.size() < best_) {
            kept_.push_back(candidate);
            std::ranges::push_heap(kept_, better);
        } else if (better(candidate, kept_.front())) {
            // pop_heap moves the worst to the back, where it is overwritten before the heap is
            // restored.
            std::ranges::pop_heap(kept_, better);
            kept_.back() = candidate;
            std::ranges::push_heap(kept_, better);
        }
    }

    // The kept candidates into the tables, in number order.
    void store(CandidatePool& pool, std::size_t count, bool firstLayer, std::int16_t layer) {
        // Sorting ends the heap, so nothing may be offered after this. Slots then follow the pair
        // numbers, which lets later ties by slot fall as ties by number would.
        if (!keepAll_) std::ranges::sort(kept_, {}, &Kept::number);
        reserveCandidates(pool, kept_.size());
        pool.candidateCount = 0;
        // A count of 0 says that nothing was left out; otherwise chooseCarried learns from it how
        // many candidates the layer really had.
        pool.madeCount = keepAll_ ? 0 : static_cast<int>(count);
        for (const Kept& candidate : kept_) {
            const int slot = ++pool.candidateCount;
            const CandidateFit& fit = candidate.fit;
            // Nodes are made only now, so candidates that were turned away never take room in the
            // node pool.
            pool.candidateNodes[slot] = createNode(pool, candidate.p, candidate.q,
                                                   {0, fit.a, fit.b, fit.c, fit.d, fit.e, fit.f}, firstLayer, layer);
            pool.candidateRecords[slot] = CandidateRecord{fit.error, candidate.p, candidate.q};
        }
    }

private:
    struct Kept {
        int number, p, q;
        CandidateFit fit;
    };
    // The heap's first is the worst kept.
    static bool better(const Kept& left, const Kept& right) {
        return left.fit.error < right.fit.error || (left.fit.error == right.fit.error && left.number < right.number);
    }

    bool keepAll_;
    std::size_t best_;
    std::vector<Kept> kept_;
};

// Candidate numbers 1, 2 ... and their pairs (p, q) in pair order.
class PairCounter {
public:
    explicit PairCounter(int inputCount) : n_(inputCount) {}
    // Starting from (1, 1), the first call gives (1, 2). With 3 inputs (1, 3) follows, then q = 4
    // passes the end and the pair becomes (2, 3). A call after the last pair would give a pair
    // that does not exist, so callers stop at the layer's count.
    void next() {
        ++number;
        if (++q > n_) q = ++p + 1;
    }
    int number = 0, p = 1, q = 1;

private:
    int n_;
};

}  // namespace

// A first layer is fitted on x but its outputs are computed from the values as read. A later layer
// uses the carried columns for both, so these must have been filled for inputCount columns before.
LayerTables layerTables(const ConstructionData& data, const CandidatePool& pool, int inputCount, bool firstLayer) {
    const int blockRows = pool.fitSettings.blockRows;
    if (firstLayer) return layerTables(data.data, data.data.x, data.valuesAsRead, inputCount, blockRows);
    return layerTables(data.data, pool.carriedColumns, pool.carriedColumns, inputCount, blockRows);
}

namespace {

// The candidates under a node form or criterion other than the menus': each
// pair fitted and scored on its own, on the threads when there are any.
void makeSelectedCandidates(const ConstructionData& data, CandidatePool& pool, int inputCount, bool firstLayer,
                            std::int16_t layer, const CandidateObserver& afterEach) {
    // Without a pair there is nothing to fit, and the number of the last pair below would be taken
    // from a p under 1.
    if (inputCount < 2) return;
    const LayerTables tables = layerTables(data, pool, inputCount, firstLayer);
    const std::vector<int> foldOf = pool.selection.criterion == Criterion::kfold
                                        ? foldsOf(data.data.observationCount, pool.selection.folds, pool.selection.seed)
                                        : std::vector<int>{};
    const std::size_t count = pairNumber(inputCount, inputCount - 1, inputCount);
    std::vector<ScoredFit> scored(count + 1);
    // Takes whole rows of pairs off the number until it falls within row p. With 4 inputs, number
    // 5 exceeds the 3 pairs of p = 1, leaving 2, which fits the 2 pairs of p = 2 and gives (2, 4).
    const auto pairOf = [inputCount](std::size_t number) {
        int p = 1;
        while (number > static_cast<std::size_t>(inputCount - p)) number -= static_cast<std::size_t>(inputCount - p++);
        return std::pair{p, p + static_cast<int>(number)};
    };
    // kfold lays the layer's columns out in fold order once for all its pairs.
    std::optional<FoldLayout> folds;
    if (pool.selection.criterion == Criterion::kfold) {
        std::vector<int> columns(static_cast<std::size_t>(inputCount));
        std::iota(columns.begin(), columns.end(), 1);
        folds.emplace(tables, foldOf, pool.selection.folds, columns);
    }
    // Work items count from 0 and pairs from 1. Each call writes its own element of scored and
    // leaves the pool's tables alone, so the calls can run on several threads in any order.
    const auto fitOne = [&](std::size_t k) {
        const auto [p, q] = pairOf(k + 1);
        scored[k + 1] = folds ? kfoldFit(pool.selection, *folds, p, q, pool.fitSettings.path)
                              : fitAndScore(pool.selection, tables, p, q, foldOf);
    };
    if (pool.fitSettings.workers) {
        // A pair of kfold passes over its rows for the folds' sums and for the
        // outputs, under its own fold's fit and the one on all rows, or with the
        // clip under every fit a row trains; otherwise it is as light as the
        // menus' candidate.
        const int available = pool.fitSettings.workers->threadCount();
        const std::size_t fits = pool.selection.clip ? static_cast<std::size_t>(pool.selection.folds) + 1 : 2;
        // With 5 folds, 10 pairs count as 60 fits with the clip and as 20 without it when the
        // threads are chosen.
        const int threads = folds ? threadsForLayer(count * fits, tables.observationCount, available) : available;
        pool.fitSettings.workers->run(count, fitOne, threads);
    } else {
        for (std::size_t k = 0; k < count; ++k) fitOne(k);
    }
    // The nodes are created after all fits are done, on the calling thread and in pair order, so
    // numbers and observer calls do not depend on which thread finished first.
    reserveCandidates(pool, count);
    for (int p = 1; p < inputCount; ++p) {
        for (int q = p + 1; q <= inputCount; ++q) {
            // This equals the pair's number in scored only because makeLayerCandidates has set the
            // count to 0.
            const int number = ++pool.candidateCount;
            const ScoredFit& fit = scored[static_cast<std::size_t>(number)];
            pool.candidateNodes[number] = createNode(pool, p, q, fit.coefficients, firstLayer, layer, fit.range);
            pool.candidateRecords[number] = CandidateRecord{fit.score, p, q};
            if (afterEach) afterEach(p, q, {number, fit.score});
        }
    }
}

}  // namespace

// Every pointer into the node pool is dropped along with the pool itself, so no table is left
// referring to its former nodes.
void clearCandidatePool(CandidatePool& pool) {
    pool.carriedColumns = ObservationTable{};
    pool.layerInputs.fill(nullptr);
    pool.candidateNodes.fill(nullptr);
    pool.candidateRecords.fill(std::nullopt);
    pool.candidateCount = 0;
    pool.madeCount = 0;
    pool.nodes = NodePool{};
}

// Coefficients are read from index 1 to 6; element 0 is ignored. In a first layer p and q are
// variable numbers, in a later one places in layerInputs, which must already hold the carried
// nodes because their pointers are copied into the new node.
const NetworkNode* createNode(CandidatePool& pool, int p, int q, const BasisVector& coefficients, bool firstLayer,
                              std::int16_t layer, const OutputRange& range) {
    NetworkNode node;
    node.range = range;
    node.a = coefficients[1];
    node.b = coefficients[2];
    node.c = coefficients[3];
    node.d = coefficients[4];
    node.e = coefficients[5];
    node.f = coefficients[6];
    node.level = layer;
    if (firstLayer) {
        node.kind = NodeKind::twoVariables;
        node.leftVariable = p;
        node.rightVariable = q;
    } else {
        node.kind = NodeKind::twoNodes;
        node.left = pool.layerInputs[p];
        node.right = pool.layerInputs[q];
    }
    return pool.nodes.create(node);
}

CandidateMade addCandidate(const ConstructionData& data, CandidatePool& pool, int p, int q, bool firstLayer,
                           std::int16_t layer) {
    // The pair's higher column q is enough as the number of inputs, since p comes before it.
    const LayerTables tables = layerTables(data, pool, q, firstLayer);
    const BasisVector coefficients =
        solveNormalEquations(buildNormalMatrix(tables, p, q), buildRightHandSide(tables, p, q));
    const NetworkNode* node = createNode(pool, p, q, coefficients, firstLayer, layer);

    // A later layer's columns p and q hold exactly what the node's inputs give
    // for each observation, so the node's polynomial of them is its
    // evaluation. A first-layer node reads the values as read.
    const int observations = data.data.observationCount;
    std::vector<double> outputs(static_cast<std::size_t>(observations) + 1);
    bool finite = true;
    for (int r = 1; r <= observations; ++r) {
        const auto row = static_cast<std::size_t>(r);
        const double* in = tables.outputTable + row * tables.stride;
        outputs[row] = nodePolynomial(*node, in[p], in[q]);
        finite = finite && std::isfinite(outputs[row]);
    }
    // A node that overflows on any observation, training rows included, must
    // not feed the next layer.
    const double error = finite ? candidateError(data.data, outputs, pool.fitSettings.blockRows) : unusableError;
    // The candidate is appended after those already in the pool, so a caller starting a layer sets
    // the count to 0 first.
    const int number = ++pool.candidateCount;
    reserveCandidates(pool, static_cast<std::size_t>(number));
    pool.candidateRecords[number] = CandidateRecord{error, p, q};
    pool.candidateNodes[number] = node;
    return {number, error};
}

// A selection other than the default goes pair by pair through its own fitting; otherwise the
// pairs are fitted one at a time or in blocks. In the first two ways the observer is called with
// the candidate already in the tables.
void makeLayerCandidates(const ConstructionData& data, CandidatePool& pool, int inputCount, bool firstLayer,
                         std::int16_t layer, const CandidateObserver& afterEach) {
    pool.candidateCount = 0;
    pool.madeCount = 0;
    if (!isDefaultSelection(pool.selection)) {
        makeSelectedCandidates(data, pool, inputCount, firstLayer, layer, afterEach);
        return;
    }
    if (pool.fitSettings.onePairAtATime) {
        for (int p = 1; p < inputCount; ++p) {
            for (int q = p + 1; q <= inputCount; ++q) {
                const CandidateMade made = addCandidate(data, pool, p, q, firstLayer, layer);
                if (afterEach) afterEach(p, q, made);
            }
        }
        return;
    }
    const std::size_t count = pairCount(inputCount);
    LayerKeeper keeper(count, carriedAtMost(pool, data.data.variableCount));
    PairCounter pair(inputCount);
    // The counter advances once per fit and ignores the position passed along, so the blocks must
    // arrive in pair order and one after the other. The observer gets the pair's number, which in
    // a trimmed layer can differ from its later slot, and it runs before store has put any of this
    // layer's nodes into the pool.
    fitLayerInPairBlocks(layerTables(data, pool, inputCount, firstLayer), pool.fitSettings,
                         [&](std::size_t, std::span<const CandidateFit> fits) {
                             for (const CandidateFit& fit : fits) {
                                 pair.next();
                                 keeper.offer(pair.number, pair.p, pair.q, fit);
                                 if (afterEach) afterEach(pair.p, pair.q, {pair.number, fit.error});
                             }
                         });
    keeper.store(pool, count, firstLayer, layer);
}

// Does the keeping and storing for fits that are already in pool.fits, indexed by pair number from
// 1, with the same keeper as the block path. With fewer than two inputs the loop does not run and
// the layer is stored empty.
void storeLayerCandidates(CandidatePool& pool, int inputCount, int variableCount, bool firstLayer, std::int16_t layer,
                          const CandidateObserver& afterEach) {
    const std::size_t count = pairCount(inputCount);
    LayerKeeper keeper(count, carriedAtMost(pool, variableCount));
    for (PairCounter pair(inputCount); static_cast<std::size_t>(pair.number) < count;) {
        pair.next();
        const CandidateFit& fit = pool.fits[static_cast<std::size_t>(pair.number)];
        keeper.offer(pair.number, pair.p, pair.q, fit);
        if (afterEach) afterEach(pair.p, pair.q, {pair.number, fit.error});
    }
    keeper.store(pool, count, firstLayer, layer);
}

// The strict comparison gives ties to the lower number and passes over NaN. If no error is below
// noBestError the node is null. The records must still be filled, so this has to run before
// takeCarriedAsInputs.
LayerBest selectLayerBest(const CandidatePool& pool) {
    LayerBest result{noBestError, nullptr};
    for (int i = 1; i <= pool.candidateCount; ++i) {
        const double error = pool.candidateRecords[i]->error;
        if (error < result.minimum) result = {error, pool.candidateNodes[i]};
    }
    return result;
}

// Returns 0 when no record is left with an error below noRemainingError. The pick is not removed,
// so a repeated search needs its record reset in between.
int findBestRemaining(const CandidatePool& pool, int count) {
    double minimum = noRemainingError;
    int choice = 0;
    for (int i = 1; i <= count; ++i) {
        const auto& record = pool.candidateRecords[i];
        if (record && record->error < minimum) {
            minimum = record->error;
            choice = i;
        }
    }
    return choice;
}

CarriedChoice chooseCarried(const CandidatePool& pool, int variableCount) {
    const int count = pool.candidateCount;
    // A trimmed layer holds no more candidates than may be carried, so its count alone would send
    // it down the branch that keeps number order. The number made sends it to the sort by error,
    // as if every candidate were still there.
    const int made = std::max(count, pool.madeCount);
    CarriedChoice choice;
    auto consider = [&](int i) {
        const CandidateRecord& record = *pool.candidateRecords[i];
        // Applied after the picking, and a refused pick is not replaced, so fewer nodes than the
        // width may be carried.
        if (record.error < carryLimit || (pool.carryAll && record.error < noRemainingError)) {
            const NetworkNode& node = *pool.candidateNodes[i];
            // The number and the node are pushed together, which keeps column k and layer input k
            // the same node.
            choice.numbers.push_back(i);
            choice.layer.nodes.push_back(
                {record.p, record.q, node.a, node.b, node.c, node.d, node.e, node.f, node.range});
        }
    };
    const int carried = carriedAtMost(pool, variableCount);
    choice.layer.width = carried;
    if (made > carried) {
        // The picks of findBestRemaining, repeated carried times, in
        // one sort: by error, ties by number, errors from 99999 never.
        std::vector<int> order;
        for (int i = 1; i <= count; ++i) {
            // This also leaves out NaN errors, for which the comparison of the sort would not be a
            // valid order.
            if (pool.candidateRecords[i]->error < noRemainingError) order.push_back(i);
        }
        const auto picks = std::min(order.size(), static_cast<std::size_t>(carried));
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(picks), order.end(),
                          [&](int left, int right) {
                              const double leftError = pool.candidateRecords[left]->error;
                              const double rightError = pool.candidateRecords[right]->error;
                              return leftError < rightError || (leftError == rightError && left < right);
                          });
        // The order here becomes the column order of the next layer. With errors 0.4, 0.2 and 0.3
        // and room for 2, candidates 2 and 3 become its inputs 1 and 2; with room for 3 the other
        // branch keeps 1, 2, 3.
        for (std::size_t k = 0; k < picks; ++k) consider(order[k]);
    } else {
        for (int i = 1; i <= count; ++i) consider(i);
    }
    choice.layer.firstLayer =
        !choice.numbers.empty() && pool.candidateNodes[choice.numbers.front()]->kind == NodeKind::twoVariables;
    return choice;
}

// Moves the carried nodes to inputs 1, 2 ... and returns how many there are, the next layer's
// input count. Inputs beyond that keep their old pointers until releaseUnusedNodes clears those
// whose nodes are gone. All records are reset, so the errors of this layer cannot be read
// afterwards.
int takeCarriedAsInputs(CandidatePool& pool, const std::vector<int>& carried) {
    if (pool.layerInputs.size() <= carried.size()) pool.layerInputs.resize(carried.size() + 1);
    for (std::size_t k = 0; k < carried.size(); ++k) {
        pool.layerInputs[k + 1] = pool.candidateNodes[carried[k]];
        pool.candidateNodes[carried[k]] = nullptr;
    }
    for (int i = 1; i <= pool.candidateCount; ++i) pool.candidateRecords[i].reset();
    return static_cast<int>(carried.size());
}

void carryIntoPool(const ConstructionData& data, CandidatePool& pool, const CarriedLayer& layer) {
    carryColumns(layer, data.valuesAsRead, data.data.observationCount, pool.carriedColumns, pool.fitSettings);
}

// The choice comes first because it reads the records that the last step empties. It holds its own
// copies of the coefficients, from which the columns are computed.
int buildNextLayerInputs(const ConstructionData& data, CandidatePool& pool) {
    const CarriedChoice choice = chooseCarried(pool, data.data.variableCount);
    carryIntoPool(data, pool, choice.layer);
    return takeCarriedAsInputs(pool, choice.numbers);
}

// inputCount is the number of inputs just carried: those nodes, the two best ones and whatever
// they are built from stay. The tables are swept after the release, since only then does isLive
// tell which pointers must be forgotten.
void releaseUnusedNodes(CandidatePool& pool, int inputCount, const NetworkNode* bestNode,
                        const NetworkNode* previousBestNode) {
    std::vector<const NetworkNode*> keep{bestNode, previousBestNode};
    for (int c = 1; c <= inputCount; ++c) keep.push_back(pool.layerInputs[c]);
    pool.nodes.releaseUnreachable(keep);
    auto forgetReleased = [&](auto& table) {
        for (auto& node : table) {
            if (node && !pool.nodes.isLive(node)) node = nullptr;
        }
    };
    forgetReleased(pool.candidateNodes);
    forgetReleased(pool.layerInputs);
}

// Nodes that root does not need are released first, so the network receives just its own. The pool
// is cleared after its nodes have been moved out, because its tables may still point to nodes that
// are released or now belong to the network.
Network takeNetwork(CandidatePool& pool, const NetworkNode* root) {
    pool.nodes.releaseUnreachable({root});
    Network network;
    replaceNetwork(network, std::move(pool.nodes), root);
    clearCandidatePool(pool);
    return network;
}

}  // namespace morvale
