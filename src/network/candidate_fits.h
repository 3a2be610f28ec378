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
};

// The pair-rows (one candidate's sums over one observation) that make a
// thread worth waking for a layer: less work than that costs more to hand out
// and wait for than it saves.
constexpr std::size_t pairRowsPerThread = 1'000'000;

// The threads a layer of pairs candidates over rows observations is shared
// among: one per pairRowsPerThread, at least 1 and at most available.
int threadsForLayer(std::size_t pairs, int rows, int available);

// The tables of a layer of data: x to fit, and the X values as read (first
// layer) or x (later layers) for the outputs.
LayerTables layerTables(const DataSet& data, int inputCount, bool firstLayer);

// Fits all pairs of columns 1..inputCount of x in pair order into
// fits[1..count] (resized as needed, slot 0 unused). The outputs are computed
// from the X values as read in the first layer and from x in later ones.
void fitLayerCandidates(const DataSet& data, int inputCount, bool firstLayer, std::vector<CandidateFit>& fits,
                        const FitSettings& settings = {});

// The same for tables of any size.
void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings = {});

}  // namespace morvale
