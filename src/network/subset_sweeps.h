// The sums of each fit of a criterion, swept as the subset search goes
// deeper on each variable the subset takes in: column c then holds what is
// left of z_c (and of y) beside the subset's variables, fitted on the fit's
// rows, in the fit's sums and in the scored rows' sums alike. A child of the
// subset is scored from them in a few operations whatever its size, and
// going one deeper sweeps the columns above the variable taken in, so a
// model costs a few operations a fit on average.
//
// Press swept the columns of the rows themselves: a row's leave-one-out
// residual is its residual over 1 - its leverage, a ratio no sum gives, so
// each model takes a pass over the rows.
#pragma once

#include <vector>

#include "network/subset_sums.h"

namespace morvale {

class SweptSums {
public:
    SweptSums(const DataTable& data, const SubsetSums& sums, int largestSubset);

    // Whether variable j, beside the subset of this depth, keeps its share of
    // its spread on the rows of every fit; if not, every subset that holds
    // them all is singular.
    bool usable(int depth, int j) const;

    // The criterion's squared error, in the standard units, of the subset of
    // this depth with variable j added.
    double squaredError(int depth, int j) const;

    // The sums of the subset of this depth with j added become those of
    // depth + 1, for the variables above j.
    void sweep(int depth, int j);

private:
    std::size_t at(int i, int j) const { return static_cast<std::size_t>(i * width_ + j); }
    double* fit(int depth, std::size_t s) { return fit_[static_cast<std::size_t>(depth) * splits_ + s].data(); }
    const double* fit(int depth, std::size_t s) const {
        return fit_[static_cast<std::size_t>(depth) * splits_ + s].data();
    }
    double* score(int depth, std::size_t s) { return score_[static_cast<std::size_t>(depth) * splits_ + s].data(); }
    const double* score(int depth, std::size_t s) const {
        return score_[static_cast<std::size_t>(depth) * splits_ + s].data();
    }
    double* rows(int depth, int column) {
        return rows_[static_cast<std::size_t>(depth)].data() + static_cast<std::size_t>(column) * rowCount_;
    }
    const double* rows(int depth, int column) const {
        return rows_[static_cast<std::size_t>(depth)].data() + static_cast<std::size_t>(column) * rowCount_;
    }

    double pressSquaredError(int depth, int j) const;
    void sweepRows(int depth, int j);

    int width_;  // the variables and y, at index variables
    std::size_t splits_;
    std::vector<std::vector<double>> fit_, score_;  // [depth * splits + s]: width x width
    std::vector<double> spread_;                    // [s * width + j]: the fit's unswept sum of squares of z_j
    // Press: [depth]: the columns z_0.., y of every row, then the rows' leverages.
    std::size_t rowCount_ = 0;
    std::vector<std::vector<double>> rows_, leverage_;
    std::vector<double> tau_;
};

}  // namespace morvale
