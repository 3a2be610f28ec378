// What the candidate kernels read and write: plain views and records, so that
// the kernels built for different instruction sets share no inline code.
#pragma once

#include <algorithm>
#include <cstddef>

namespace morvale {

// Every sum over rows is made in fixed blocks of rows counted from row 1:
// each block's part from zero in row order, the parts added in block order.
// A sum then depends on the data and the block size alone, never on how many
// threads, processes or machines made its parts; a table of one block sums
// exactly as without blocks.
constexpr int defaultBlockRows = 1 << 16;

// The part of each block within rows first..last, in block order:
// rows(blockFirst, blockLast, firstPart).
template <class Rows>
void forEachBlock(int first, int last, int blockRows, Rows rows) {
    for (int from = first; from <= last;) {
        const int to = std::min(last, (from - 1) / blockRows * blockRows + blockRows);
        rows(from, to, from == first);
        from = to + 1;
    }
}

// The sum of term(r) over rows first..last, by blocks.
template <class Term>
double sumByBlocks(int first, int last, int blockRows, Term term) {
    double total = 0;
    forEachBlock(first, last, blockRows, [&](int from, int to, bool firstPart) {
        double part = 0;
        for (int r = from; r <= to; ++r) part += term(r);
        total = firstPart ? part : total + part;
    });
    return total;
}

// Tables of any size: element (r, c) at [r * stride + c], rows and columns
// from 1, y[r]. Columns 1..inputCount are fitted on the training rows of
// fitTable; the candidates' outputs are computed from outputTable.
struct LayerTables {
    const double* fitTable;
    const double* outputTable;
    std::size_t stride;
    const double* y;
    int trainingCount;
    int observationCount;
    int inputCount;
    int blockRows = defaultBlockRows;
};

// Sums over the training rows, in row order, that depend on one column c only:
// its powers and its products with y. Every pair containing c shares them.
// With them the largest magnitude of the column's training rows in the output
// table (infinite if one is not finite), which bounds a node's outputs there,
// and while they are summed, whether one is not finite (0 if none).
enum class ColumnSum { u, uu, uuu, uuuu, yu, yuu, trainingMagnitude, nonFinite };
constexpr std::size_t columnSumKinds = 8;

// The columns of one layer. Element (r, c) of a table is at [r * stride + c],
// rows and columns from 1. The fit reads the training rows of fitTable; the
// candidates' outputs are computed from outputTable.
struct LayerColumns {
    const double* fitTable = nullptr;
    const double* outputTable = nullptr;
    std::size_t stride = 0;
    const double* y = nullptr;  // y[r]
    int trainingCount = 0;
    int observationCount = 0;
    int inputCount = 0;
    int blockRows = defaultBlockRows;
    // Sum kind of column c at [kind * columnSumsWidth + c], c = 1..inputCount,
    // and zeros after the last column, so that a batch loads its lanes' sums at once.
    const double* columnSums = nullptr;
    std::size_t columnSumsWidth = 0;
    double sumY = 0;  // y * 1.0 over the training rows

    const double* columnSum(ColumnSum kind) const {
        return columnSums + static_cast<std::size_t>(kind) * columnSumsWidth;
    }
};

// Up to four pairs (p, q0), (p, q0 + 1) ... that the kernels compute in the
// lanes of one vector, and what they carry for them from one pass over a
// block of rows to the next. The fields are set by the kernels except p, q0
// and lanes, and the sums and accumulators, which start at 0.
struct PairBatch {
    static constexpr int lanesAtMost = 4;
    int p, q0, lanes;
    bool trainingChecked;  // finite on the training rows without computing the outputs there
    // u·v, u·v·v, u·u·v, u·u·v·v, u·u·u·v, u·v·v·v and y·u·v over the training rows
    double sums[7][lanesAtMost];
    double coefficients[6][lanesAtMost];  // A..F
    double squaredError[lanesAtMost];
    double nonFinite[lanesAtMost];  // 0 while every training output is finite
};

// Four of the nodes carried into the next layer, as the kernels compute
// their outputs: coefficients A..F and the columns of their two inputs. A
// lane without a node has coefficients 0 and reads column 0.
struct CarriedGroup {
    static constexpr int lanesAtMost = 4;
    double coefficients[6][lanesAtMost];
    std::size_t left[lanesAtMost], right[lanesAtMost];
};

// One pair's columns for kfold, rows from 0 in fold order: the left
// column u, the right column v and y.
struct FoldPairColumns {
    const double *u, *v, *y;
};

// The span of a fit's outputs over some rows, NaN left out, and whether one
// was not finite: nonFinite is 0 while none was.
struct OutputSpan {
    double low, high, nonFinite;
};

// A pair's kfold fits on some rows of one fold: fit g is the fit on every
// fold but g, the last the fit on all
// rows; A..F of fit g at coefficients[6 g ..]. The own fold's outputs go to
// own[row]; the last fit's span, and with everySpan those of the fits that
// train on these rows, to span[g].
struct FoldOutputs {
    const double* u;
    const double* v;
    const double* coefficients;
    int fits;
    int ownFold;
    bool everySpan;
    double* own;
    OutputSpan* span;
};

// A candidate's coefficients A..F, the sum of its squared errors over the
// checking rows in row order, whether its outputs on the training rows are
// all finite, and its error, which the kernels leave to their caller.
struct CandidateFit {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    double squaredError = 0;
    bool finiteOnTraining = false;
    double error = 0;
};

// Number of the pair (p, q) of a layer of n inputs in pair order, from 1.
constexpr std::size_t pairNumber(int n, int p, int q) {
    const auto first = static_cast<std::size_t>(p - 1);
    return first * static_cast<std::size_t>(n) - first * static_cast<std::size_t>(p) / 2 +
           static_cast<std::size_t>(q - p);
}

}  // namespace morvale
