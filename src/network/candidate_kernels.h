// The candidate kernels for each instruction set, and the choice among them.
#pragma once

#include <cstddef>

#include "network/layer_columns.h"

namespace morvale {

enum class KernelPath { portable, avx2 };

// Whether this processor can run the AVX2 kernel (and this build has one).
bool avx2Available();
KernelPath fastestKernelPath();

// The steps of a layer's candidates on runs of batches, for one instruction
// set. Each batch's sums go over the rows in ascending order, so the results
// do not depend on how the rows and the batches are split among calls.
struct CandidateKernel {
    // Adds training rows first..last to the one-column sums of columns
    // firstColumn..lastColumn in sums, laid out as layer.columnSums; a
    // multiple of four columns from firstColumn are written.
    void (*columnSums)(const LayerColumns& layer, double* sums, int firstColumn, int lastColumn, int first, int last);
    // Adds training rows first..last to the pair sums of batches[0..count).
    void (*pairSums)(const LayerColumns& layer, PairBatch* batches, std::size_t count, int first, int last);
    // The coefficients, once every training row is in the sums.
    void (*solve)(const LayerColumns& layer, PairBatch* batches, std::size_t count);
    // Adds the outputs on rows first..last: their squared errors on the
    // checking rows, their check on the training rows where needed.
    void (*outputs)(const LayerColumns& layer, PairBatch* batches, std::size_t count, int first, int last);
    // The outputs of groups[0..count) on one row (row[c] the value of
    // column c) into out[4 g + lane], each as nodePolynomial gives it.
    void (*carriedOutputs)(const CarriedGroup* groups, std::size_t count, const double* row, double* out);
    // kfold: the seven pair sums (as PairBatch orders them) of rows
    // first..last, four rows to a vector, the lanes added in lane order.
    void (*foldPairSums)(const FoldPairColumns& columns, int first, int last, double* sums);
    // kfold: the fits' outputs on rows first..last of one fold.
    void (*foldOutputs)(const FoldOutputs& fits, int first, int last);
};

// The kernel of a path, the portable one where AVX2 is not available.
const CandidateKernel& candidateKernel(KernelPath path);

extern const CandidateKernel portableKernel;
#if MORVALE_AVX2_KERNEL
extern const CandidateKernel avx2Kernel;
#endif

}  // namespace morvale
