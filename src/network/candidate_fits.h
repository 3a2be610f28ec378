// Every candidate of a layer at once: the fast path of makeLayerCandidates,
// equal bit for bit to fitting the pairs one by one.
#pragma once

#include <memory>
#include <vector>

#include "dataset/data_set.h"
#include "network/candidate_kernels.h"
#include "network/worker_pool.h"

namespace morvale {

// How a layer's candidates are computed; the results are the same whatever
// the settings.
struct FitSettings {
    KernelPath path = fastestKernelPath();
    bool onePairAtATime = false;  // addCandidate for each pair: the reference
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

// Fits all pairs of columns 1..inputCount in pair order into fits[1..count]
// (resized as needed, slot 0 unused), summing in the tables' blocks.
void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings = {});

}  // namespace morvale
