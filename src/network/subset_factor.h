// The Cholesky factor of a subset's normal equations, made a variable at a
// time, for the coefficients of the models the subset search returns.
#pragma once

#include <vector>

#include "network/subset_sums.h"

namespace morvale {

// A variable whose column, less its part along the subset's other columns,
// keeps less than this share of its spread makes the subset singular.
constexpr double collinearShare = 1e-10;

class GrowingFactor {
public:
    GrowingFactor(const FitSums& sums, int largestSubset);

    // Variable j (0-based) as number k of the subset, after chosen[0..k-1];
    // false when it is collinear with them on the fit's rows, and then with
    // every subset that holds them all.
    bool add(int k, int j, const int* chosen);

    // The coefficients, in the standard units, of the subset's first size variables.
    void solve(int size, double* beta) const;

private:
    double l(int i, int j) const { return factor_[static_cast<std::size_t>(i * largest_ + j)]; }
    double& l(int i, int j) { return factor_[static_cast<std::size_t>(i * largest_ + j)]; }

    const FitSums& sums_;
    int largest_;
    std::vector<double> factor_, forward_;
};

}  // namespace morvale
