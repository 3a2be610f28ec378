// Every candidate of a layer at once: the fast path of makeLayerCandidates,
// equal bit for bit to fitting the pairs one by one. A layer is a map over
// blocks of rows and two reductions: the training sums of each block,
// combined in block order, solved for every pair's coefficients; then the
// checking sums of each block under them, combined, which give the fits. The
// steps work on blocks wherever their rows are; on tables at hand the layer
// is fitted a block of pairs at a time, so that its memory does not grow
// with its pairs.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "dataset/data_set.h"
#include "network/candidate_kernels.h"
#include "network/layer_sums.h"
#include "network/worker_pool.h"

namespace morvale {

// How a layer's candidates are computed; the results are the same whatever
// the settings.
struct FitSettings {
    KernelPath path = fastestKernelPath();
    bool onePairAtATime = false;          // addCandidate for each pair: the reference
    std::shared_ptr<WorkerPool> workers;  // none: the calling thread alone
    int blockRows = defaultBlockRows;     // this one changes the sums of tables of more rows
};

// The pair-rows (one candidate's sums over one observation) that make a
// thread worth waking for a layer: less work than that costs more to hand out
// and wait for than it saves.
constexpr std::size_t pairRowsPerThread = 1'000'000;

// The threads a layer of pairs candidates over rows observations is shared
// among: one per pairRowsPerThread, at least 1 and at most available.
int threadsForLayer(std::size_t pairs, int rows, int available);

// The tables of a layer: columns 1..inputCount of fitted are fitted, the
// outputs computed from outputs, with the Y values and counts of data, summed
// in blocks of blockRows. The two tables must be of one width
// (std::invalid_argument).
LayerTables layerTables(const DataTable& data, const ObservationTable& fitted, const ObservationTable& outputs,
                        int inputCount, int blockRows = defaultBlockRows);

// Rows first..last of tables as tables of their own, rows from 1, with those
// of them that are training rows of tables as their training rows.
LayerTables blockOfTables(const LayerTables& tables, int first, int last);

// The steps. A block is tables whose rows all lie in one block of rows: they
// are summed as one part, from zero, in row order.
// The sums over the block's training rows.
TrainingSums blockTrainingSums(const LayerTables& block, const FitSettings& settings = {});
// Every pair's coefficients from the training sums of all blocks, of
// trainingCount rows in all.
LayerSolution solveLayer(const TrainingSums& total, int trainingCount, const FitSettings& settings = {});
// The sums over the block's rows of the pairs' outputs under solution.
CheckingSums blockCheckingSums(const LayerTables& block, const LayerSolution& solution,
                               const FitSettings& settings = {});
// The fits of pairs 1..P into fits[1..P] (resized as needed, slot 0 unused).
void storeLayerFits(const LayerSolution& solution, const CheckingSums& total, std::vector<CandidateFit>& fits);

// Fits all pairs of columns 1..inputCount in pair order into fits[1..count]
// (resized as needed, slot 0 unused): the steps on the tables' blocks.
void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings = {});

// The same fits a block of pairs at a time, each block's handed to take as it
// is done (fits of pairs firstPair, firstPair + 1 ... in pair order): the
// memory of a layer is that of a block, however many pairs it has.
using PairBlockFits = std::function<void(std::size_t firstPair, std::span<const CandidateFit> fits)>;
void fitLayerInPairBlocks(const LayerTables& tables, const FitSettings& settings, const PairBlockFits& take);

}  // namespace morvale
