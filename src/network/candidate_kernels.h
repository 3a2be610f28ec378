// The candidate kernels for each instruction set, and the choice among them.
#pragma once

#include "network/layer_columns.h"

namespace morvale {

enum class KernelPath { portable, avx2 };

// Whether this processor can run the AVX2 kernel (and this build has one).
bool avx2Available();
KernelPath fastestKernelPath();

// The one-column sums of columns 1..inputCount into sums[c].
void computeColumnSums(KernelPath path, const LayerColumns& layer, ColumnSums* sums);

// Fits the pairs (p, q), q = p+1..inputCount, into fits[pairNumber(...)];
// the error fields are left as they are.
void fitPairs(KernelPath path, const LayerColumns& layer, int p, CandidateFit* fits);

void computeColumnSumsPortable(const LayerColumns& layer, ColumnSums* sums);
void fitPairsPortable(const LayerColumns& layer, int p, CandidateFit* fits);
#if MORVALE_AVX2_KERNEL
void computeColumnSumsAvx2(const LayerColumns& layer, ColumnSums* sums);
void fitPairsAvx2(const LayerColumns& layer, int p, CandidateFit* fits);
#endif

}  // namespace morvale
