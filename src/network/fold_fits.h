// kfold from sums. The rows are laid out in fold order, so that each fold is
// a run of rows; a pair's sums are taken fold by fold in one pass, each
// fold's training sums are the other folds' added, each fold is solved once,
// and a second pass gives every row's output under its own fold's fit (and,
// for the clip, under the fits it trains). Two passes over the rows per pair,
// however many folds.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "network/candidate_kernels.h"
#include "network/criteria.h"
#include "network/layer_columns.h"

namespace morvale {

// The columns of a layer that kfold fits pairs of, rows in fold order, with
// what each pair of them shares: each column's powers and products with y
// summed per fold.
class FoldLayout {
public:
    // foldOf from foldsOf(tables.observationCount, folds, ...); columns: the
    // columns of tables.fitTable that pairs are fitted on.
    FoldLayout(const LayerTables& tables, const std::vector<int>& foldOf, int folds, std::span<const int> columns);

    int folds() const { return folds_; }
    int rows() const { return static_cast<int>(y_.size()); }
    // Rows first(f)..first(f + 1) - 1 (from 0) are fold f's.
    int first(int fold) const { return foldStart_[static_cast<std::size_t>(fold)]; }
    double y(int row) const { return y_[static_cast<std::size_t>(row)]; }

    // The column's values and Y in fold order.
    const double* values(int column) const;
    const double* ys() const { return y_.data(); }

    // Sums over a fold's rows of one column, or of y alone.
    enum class FoldSum : std::uint8_t { u, uu, uuu, uuuu, yu, yuu };
    static constexpr std::size_t foldSumKinds = 6;
    double columnSum(int column, int fold, FoldSum kind) const;
    double count(int fold) const { return first(fold + 1) - first(fold); }
    double sumY(int fold) const { return sumY_[static_cast<std::size_t>(fold)]; }
    double sumYY(int fold) const { return sumYY_[static_cast<std::size_t>(fold)]; }

private:
    std::size_t slot(int column) const;

    int folds_;
    std::vector<int> foldStart_;
    std::vector<double> y_, sumY_, sumYY_;
    std::vector<int> slotOf_;             // [column]: its place in the tables below, -1 for none
    std::vector<double> values_;          // [slot * rows + row]
    std::vector<double> columnFoldSums_;  // [(slot * folds + fold) * foldSumKinds + kind]
};

// The kfold fit of columns p and q: the node fitted on all rows, its clip's
// bounds, and the folds' error relative to the squared Y; unusableError when
// the node's output is not finite on every row.
// Any kernel path gives the same result to the bit.
ScoredFit kfoldFit(const Selection& selection, const FoldLayout& layout, int p, int q,
                   KernelPath path = fastestKernelPath());

}  // namespace morvale
