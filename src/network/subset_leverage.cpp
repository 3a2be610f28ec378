/*
 * Keeps, for each size of a growing subset, every row's leverage and fitted value, and sums the
 * squared leave-one-out residuals from them. The constructor lays out the centred columns, add
 * derives the tables of k + 1 variables from those of k, and squaredError reads the tables of one
 * size. Adding at k again overwrites what k + 1 held, so larger sizes must then be added anew.
 */
#include "network/subset_leverage.h"

namespace morvale {

LeverageRows::LeverageRows(const DataTable& data, const StandardUnits& units, const FitSums& all, int largestSubset)
    : rows_(static_cast<std::size_t>(data.observationCount)),
      z_(static_cast<std::size_t>(data.variableCount) * rows_), y_(rows_),
      q_(static_cast<std::size_t>(largestSubset) * rows_),
      leverage_(static_cast<std::size_t>(largestSubset + 1) * rows_, 1.0 / static_cast<double>(rows_)),
      fitted_(leverage_.size(), 0.0) {
    std::vector<double> z(static_cast<std::size_t>(data.variableCount));
    for (std::size_t i = 0; i < rows_; ++i) {
        const int r = static_cast<int>(i) + 1;
        units.standardize(data.x[r], z);
        for (std::size_t j = 0; j < z.size(); ++j) z_[j * rows_ + i] = z[j] - all.centre[j];
        y_[i] = data.y[r] - units.yMean - all.yCentre;
    }
}

void LeverageRows::add(int k, int j, const GrowingFactor& factor) {
    double* q = column(q_, k);
    const double* z = column(z_, j);
    for (std::size_t i = 0; i < rows_; ++i) q[i] = z[i];
    for (int m = 0; m < k; ++m) {
        const double lkm = factor.l(k, m);
        const double* qm = column(q_, m);
        for (std::size_t i = 0; i < rows_; ++i) q[i] -= lkm * qm[i];
    }
    const double inverse = 1 / factor.l(k, k), forward = factor.forward(k);
    const double* leverage = column(leverage_, k);
    const double* fitted = column(fitted_, k);
    double* nextLeverage = column(leverage_, k + 1);
    double* nextFitted = column(fitted_, k + 1);
    for (std::size_t i = 0; i < rows_; ++i) {
        q[i] *= inverse;
        nextLeverage[i] = leverage[i] + q[i] * q[i];
        nextFitted[i] = fitted[i] + q[i] * forward;
    }
}

double LeverageRows::squaredError(int size) const {
    const double* leverage = column(leverage_, size);
    const double* fitted = column(fitted_, size);
    double sum = 0;
    for (std::size_t i = 0; i < rows_; ++i) {
        // With a residual of 2 and a leverage of 0.75 the leave-one-out residual is 2 / 0.25 = 8.
        const double residual = (y_[i] - fitted[i]) / (1 - leverage[i]);
        sum += residual * residual;
    }
    return sum;
}

}  // namespace morvale
