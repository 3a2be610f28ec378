// The Cholesky factor of a subset's normal equations, grown by one variable
// as the subset search goes one deeper: a model costs a row of k*k
// operations, not a factorization.
#pragma once

#include <vector>

#include "network/subset_sums.h"

namespace morvale {

class GrowingFactor {
public:
    GrowingFactor(const FitSums& sums, int largestSubset);

    // Variable j (0-based) as number k of the subset, after chosen[0..k-1];
    // false when it is collinear with them on the fit's rows, and then with
    // every subset that holds them all.
    bool add(int k, int j, const int* chosen);

    // The coefficients, in the standard units, of the subset's first size variables.
    void solve(int size, double* beta) const;

    double l(int i, int j) const { return factor_[static_cast<std::size_t>(i * largest_ + j)]; }
    // L^-1 of the right-hand side, whose squares are the sum of squares the model explains.
    double forward(int k) const { return forward_[static_cast<std::size_t>(k)]; }

private:
    double& l(int i, int j) { return factor_[static_cast<std::size_t>(i * largest_ + j)]; }

    const FitSums& sums_;
    int largest_;
    std::vector<double> factor_, forward_;
};

}  // namespace morvale
