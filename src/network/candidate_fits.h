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

// The tables of a layer of data: x to fit, and the X values as read (first
// layer) or x (later layers) for the outputs, summed in blocks of blockRows.
LayerTables layerTables(const DataSet& data, int inputCount, bool firstLayer, int blockRows = defaultBlockRows);

// Fits all pairs of columns 1..inputCount of x in pair order into
// fits[1..count] (resized as needed, slot 0 unused). The outputs are computed
// from the X values as read in the first layer and from x in later ones.
void fitLayerCandidates(const DataSet& data, int inputCount, bool firstLayer, std::vector<CandidateFit>& fits,
                        const FitSettings& settings = {});

// The same for tables of any size, in their blocks.
void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings = {});

}  // namespace morvale
