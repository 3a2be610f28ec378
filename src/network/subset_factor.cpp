/*
 * Builds a Cholesky factor one row per variable and carries the forward substitution along, so
 * that solve only substitutes back; variables must be added in the order k = 0, 1, 2 and so on,
 * because each row is computed from those before it.
 */
#include "network/subset_factor.h"

#include <cmath>

namespace morvale {

// Only a reference to sums is kept, so sums must outlive the factor.
GrowingFactor::GrowingFactor(const FitSums& sums, int largestSubset)
    : sums_(sums),
      largest_(largestSubset),
      factor_(static_cast<std::size_t>(largestSubset * largestSubset)),
      forward_(static_cast<std::size_t>(largestSubset)) {}

bool GrowingFactor::add(int k, int j, const int* chosen) {
    const double spread = sums_.at(j, j);
    if (spread <= 0) return false;
    double diagonal = spread;
    for (int i = 0; i < k; ++i) {
        double value = sums_.at(j, chosen[i]);
        for (int m = 0; m < i; ++m) value -= l(k, m) * l(i, m);
        l(k, i) = value / l(i, i);
        // With spreads of 1 and a cross sum of 0.6, l(1, 0) is 0.6, the diagonal falls to 0.64 and
        // l(1, 1) becomes 0.8.
        diagonal -= l(k, i) * l(k, i);
    }
    // Refusing a tiny or negative remainder keeps the square root and the divisions by l(k, k)
    // meaningful.
    if (diagonal <= collinearShare * spread) return false;
    l(k, k) = std::sqrt(diagonal);
    double value = sums_.withY[static_cast<std::size_t>(j)];
    for (int m = 0; m < k; ++m) value -= l(k, m) * forward_[static_cast<std::size_t>(m)];
    forward_[static_cast<std::size_t>(k)] = value / l(k, k);
    return true;
}

void GrowingFactor::solve(int size, double* beta) const {
    for (int i = size - 1; i >= 0; --i) {
        double value = forward_[static_cast<std::size_t>(i)];
        for (int m = i + 1; m < size; ++m) value -= l(m, i) * beta[m];
        beta[i] = value / l(i, i);
    }
}

}  // namespace morvale
