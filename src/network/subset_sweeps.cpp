/*
 * Scores every one-variable extension of a subset from tables in which the subset's effect is
 * already removed. Each depth has its own tables: usable and squaredError read those at depth, and
 * sweep writes those at depth + 1, leaving the parent's intact for its other children. Most
 * criteria need just fit and score sums for each split; press has no score sums and works on whole
 * columns of rows with their leverages. An empty score_ selects that second way throughout. Call
 * usable before squaredError or sweep, since both divide by the pivot it tests.
 */
#include "network/subset_sweeps.h"

#include <algorithm>

#include "network/subset_factor.h"

namespace morvale {

SweptSums::SweptSums(const DataTable& data, const SubsetSums& sums, int largestSubset)
    : width_(data.variableCount + 1), splits_(sums.fits.size()), tau_(static_cast<std::size_t>(width_)) {
    const int v = data.variableCount;
    const auto cells = static_cast<std::size_t>(width_ * width_);
    const auto depths = static_cast<std::size_t>(largestSubset);
    fit_.assign(depths * splits_, std::vector<double>(cells));
    if (!sums.scores.empty()) score_.assign(depths * splits_, std::vector<double>(cells));
    for (std::size_t s = 0; s < splits_; ++s) {
        double* fitted = fit(0, s);
        const FitSums& fitSums = sums.fits[s];
        for (int i = 0; i < v; ++i) {
            for (int j = 0; j < v; ++j) fitted[at(i, j)] = fitSums.at(i, j);
            fitted[at(i, v)] = fitted[at(v, i)] = fitSums.withY[static_cast<std::size_t>(i)];
            // The spread before any sweep is kept, because usable judges what is left of a column
            // against it.
            spread_.push_back(fitSums.at(i, i));
        }
        // A filler for y, so that each split takes width_ entries and the offset in usable holds.
        spread_.push_back(0);
        if (score_.empty()) continue;
        double* scored = score(0, s);
        const ScoreSums& scoreSums = sums.scores[s];
        for (int i = 0; i < v; ++i) {
            for (int j = 0; j < v; ++j) scored[at(i, j)] = scoreSums.at(i, j);
            scored[at(i, v)] = scored[at(v, i)] = scoreSums.withY[static_cast<std::size_t>(i)];
        }
        scored[at(v, v)] = scoreSums.yy;
    }
    if (!score_.empty()) return;

    rowCount_ = static_cast<std::size_t>(data.observationCount);
    rows_.assign(depths, std::vector<double>(static_cast<std::size_t>(width_) * rowCount_));
    // Depth 0 is the model of the intercept alone, in which each row has leverage 1 / rowCount_.
    leverage_.assign(depths, std::vector<double>(rowCount_, 1.0 / static_cast<double>(rowCount_)));
    const FitSums& all = sums.fits.front();
    std::vector<double> z(static_cast<std::size_t>(v));
    for (std::size_t i = 0; i < rowCount_; ++i) {
        const int r = static_cast<int>(i) + 1;
        sums.units.standardize(data.x[r], z);
        for (int j = 0; j < v; ++j)
            rows(0, j)[i] = z[static_cast<std::size_t>(j)] - all.centre[static_cast<std::size_t>(j)];
        rows(0, v)[i] = data.y[r] - sums.units.yMean - all.yCentre;
    }
}

bool SweptSums::usable(int depth, int j) const {
    for (std::size_t s = 0; s < splits_; ++s) {
        // A variable must pass in every split, since each split divides by its own pivot. The
        // negated test also turns away a spread that is not a number.
        const double spread = spread_[s * static_cast<std::size_t>(width_) + static_cast<std::size_t>(j)];
        if (!(spread > 0) || fit(depth, s)[at(j, j)] <= collinearShare * spread) return false;
    }
    return true;
}

// The residual of y after the child's fit is the parent's less gamma times
// what is left of z_j, gamma the child's coefficient of z_j.
double SweptSums::squaredError(int depth, int j) const {
    if (score_.empty()) return pressSquaredError(depth, j);
    const int y = width_ - 1;
    double sum = 0;
    for (std::size_t s = 0; s < splits_; ++s) {
        const double* fitted = fit(depth, s);
        const double* scored = score(depth, s);
        const double gamma = fitted[at(j, y)] / fitted[at(j, j)];
        // With y by y 10, j by y 4, j by j 2 and gamma 1.5, the sum is 10 - 1.5 * (8 - 3) = 2.5.
        // Rounding can push a near-perfect fit slightly below 0, hence the floor.
        sum += std::max(scored[at(y, y)] - gamma * (2 * scored[at(j, y)] - gamma * scored[at(j, j)]), 0.0);
    }
    return sum;
}

double SweptSums::pressSquaredError(int depth, int j) const {
    const double* fitted = fit(depth, 0);
    const double pivot = fitted[at(j, j)], gamma = fitted[at(j, width_ - 1)] / pivot;
    const double* left = rows(depth, j);
    const double* residual = rows(depth, width_ - 1);
    const double* leverage = leverage_[static_cast<std::size_t>(depth)].data();
    // Sums of every lane-th row, so that the divisions overlap.
    constexpr std::size_t lanes = 4;
    double sums[lanes] = {};
    const double inverse = 1 / pivot;
    const auto outOfFit = [&](std::size_t i) {
        // Adding z_j raises a row's leverage by left^2 / pivot. From leverage 0.25, with left 0.5
        // and pivot 1, the divisor falls to 0.5, so the residual counts double.
        const double ratio = (residual[i] - gamma * left[i]) / (1 - leverage[i] - left[i] * left[i] * inverse);
        return ratio * ratio;
    };
    std::size_t i = 0;
    for (; i + lanes <= rowCount_; i += lanes) {
        for (std::size_t lane = 0; lane < lanes; ++lane) sums[lane] += outOfFit(i + lane);
    }
    // The rows that do not fill a group of four go to the first sum: of 10 rows, the last two.
    for (; i < rowCount_; ++i) sums[0] += outOfFit(i);
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

void SweptSums::sweep(int depth, int j) {
    for (std::size_t s = 0; s < splits_; ++s) {
        const double* fitted = fit(depth, s);
        double* nextFit = fit(depth + 1, s);
        const double pivot = fitted[at(j, j)];
        // Each ratio is the share of z_j to take out of column c. tau_ is refilled for every
        // split, so it must be used before the next pass of this loop.
        for (int c = j + 1; c < width_; ++c) tau_[static_cast<std::size_t>(c)] = fitted[at(j, c)] / pivot;
        for (int c = j + 1; c < width_; ++c) {
            const double tau = tau_[static_cast<std::size_t>(c)];
            // Only columns above j are written, as children add variables above j; y has the
            // highest index and is always among them. Cells at j and below keep old values and
            // must not be read at the new depth.
            for (int d = j + 1; d < width_; ++d) nextFit[at(c, d)] = fitted[at(c, d)] - tau * fitted[at(j, d)];
        }
        if (score_.empty()) continue;
        // z_c - tau_c z_j for each c, in the scored rows' sums.
        const double* scored = score(depth, s);
        double* nextScore = score(depth + 1, s);
        for (int c = j + 1; c < width_; ++c) {
            const double tau = tau_[static_cast<std::size_t>(c)];
            // Column c less its share of z_j, multiplied by z_j. The score sums take their ratios
            // from the fit, so the shortcut used for nextFit, where such a product is 0, does not
            // hold here.
            const double across = scored[at(j, c)] - tau * scored[at(j, j)];
            for (int d = j + 1; d < width_; ++d) {
                nextScore[at(c, d)] =
                    scored[at(c, d)] - tau * scored[at(j, d)] - tau_[static_cast<std::size_t>(d)] * across;
            }
        }
    }
    // Press has one split, so tau_ still holds that split's ratios when sweepRows reads them.
    if (score_.empty()) sweepRows(depth, j);
}

// tau_ holds the fit's ratios of the sweep just made.
void SweptSums::sweepRows(int depth, int j) {
    const double pivot = fit(depth, 0)[at(j, j)];
    const double* left = rows(depth, j);
    for (int c = j + 1; c < width_; ++c) {
        const double tau = tau_[static_cast<std::size_t>(c)];
        const double* column = rows(depth, c);
        double* next = rows(depth + 1, c);
        // The same elimination as in the sums, applied to each row; for c = width_ - 1 it updates
        // the residuals of y.
        for (std::size_t i = 0; i < rowCount_; ++i) next[i] = column[i] - tau * left[i];
    }
    const double* leverage = leverage_[static_cast<std::size_t>(depth)].data();
    double* nextLeverage = leverage_[static_cast<std::size_t>(depth) + 1].data();
    // Stores for the chosen child the leverage that pressSquaredError worked out only in passing.
    for (std::size_t i = 0; i < rowCount_; ++i) nextLeverage[i] = leverage[i] + left[i] * left[i] * (1 / pivot);
}

}  // namespace morvale
