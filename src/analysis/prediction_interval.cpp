/*
 * Computes the half width of a prediction interval from the absolute errors on a set of rows. The
 * errors are ranked, and the one whose rank matches the level is the width; too few errors, or a
 * level out of range, give a refusal.
 */
#include "analysis/prediction_interval.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "network/block_evaluator.h"

namespace morvale {

Refusal refuseIntervalLevel(double level) {
    // NaN fails both comparisons and is refused as well.
    if (level > 0 && level < 1) return std::nullopt;
    return "the level is a share of rows, more than 0 and less than 1";
}

std::vector<double> absoluteResiduals(const DataTable& data, const NetworkNode& root, PositionRange rows) {
    std::vector<double> residuals;
    // The outputs count from 0 at rows.first, hence the subtraction in the index below.
    const std::vector<double> outputs = BlockEvaluator(root).evaluate(tableRows(data, rows));
    for (int r = rows.first; r <= rows.last; ++r)
        residuals.push_back(std::abs(data.y[r] - outputs[static_cast<std::size_t>(r - rows.first)]));
    return residuals;
}

namespace {

// The rank of the residual that bounds the interval, among n; above n the
// level cannot be promised.
std::size_t boundingRank(std::size_t n, double level) {
    // The tolerance keeps (n + 1) * level from missing a whole number by a rounding.
    constexpr double tolerance = 1e-9;
    // With 19 residuals and level 0.9 this is 20 * 0.9 = 18, the 18th smallest.
    return static_cast<std::size_t>(std::ceil(static_cast<double>(n + 1) * level - tolerance));
}

}  // namespace

ConformalWidth conformalHalfWidth(std::span<const double> residuals, double level) {
    // Has to come first: at level 1 the rank would be n + 1 for every n, and the search for needed
    // below would not end.
    if (Refusal refusal = refuseIntervalLevel(level)) return {0, std::move(refusal)};
    const std::size_t rank = boundingRank(residuals.size(), level);
    if (rank > residuals.size()) {
        // For 18 residuals at level 0.95 the rank is ceil(18.05) = 19, one too many; 19 residuals
        // give rank 19, so needed is 19.
        std::size_t needed = residuals.size() + 1;
        while (boundingRank(needed, level) > needed) ++needed;
        return {0, "an interval at this level needs at least " + std::to_string(needed) +
                       " rows the network was not fitted on, and there are " + std::to_string(residuals.size())};
    }
    // nth_element reorders what it works on, so it gets a copy.
    std::vector<double> sorted(residuals.begin(), residuals.end());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1), sorted.end());
    return {sorted[rank - 1], std::nullopt};
}

}  // namespace morvale
