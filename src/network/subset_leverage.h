// Leave-one-out (PRESS) for the subset search. A row's leave-one-out
// residual is its residual over 1 - its leverage, a ratio no sum over the
// rows gives, so each model takes a pass over the rows; growing the subset
// by a variable adds one orthonormal column Q = Z L^-T, which makes the pass
// k operations a row, not k*k.
#pragma once

#include <vector>

#include "network/subset_factor.h"

namespace morvale {

class LeverageRows {
public:
    // all: the fit on every row, which the factors passed to add are of.
    LeverageRows(const DataTable& data, const StandardUnits& units, const FitSums& all, int largestSubset);

    // After factor.add(k, j, ...) succeeded.
    void add(int k, int j, const GrowingFactor& factor);

    // The sum of the squared leave-one-out residuals of the subset's first size variables.
    double squaredError(int size) const;

private:
    double* column(std::vector<double>& table, int k) { return table.data() + static_cast<std::size_t>(k) * rows_; }
    const double* column(const std::vector<double>& table, int k) const {
        return table.data() + static_cast<std::size_t>(k) * rows_;
    }

    std::size_t rows_;
    std::vector<double> z_;         // [j * rows + i]: z_j - centre_j of row i + 1
    std::vector<double> y_;         // [i]: y - the rows' mean
    std::vector<double> q_;         // [k * rows + i]
    std::vector<double> leverage_;  // [k * rows + i]: of the first k variables, k = 0..largest
    std::vector<double> fitted_;    // the same for the fitted values
};

}  // namespace morvale
