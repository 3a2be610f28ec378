/*
 * Builds the message for a failed build from its data alone, adding at most one cause to the
 * general sentence: overflow first, then all-zero checking Y.
 */
#include "network/no_network.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace morvale {

namespace {

// The highest power of a value in the sums of a quadratic node's fit.
constexpr int highestPower = 4;

double largestMagnitude(const DataTable& data) {
    double largest = 0;
    for (int r = 1; r <= data.observationCount; ++r) {
        largest = std::max(largest, std::abs(data.y[r]));
        // A NaN compares false, so std::max keeps the maximum found so far.
        for (int c = 1; c <= data.variableCount; ++c) largest = std::max(largest, std::abs(data.x[r][c]));
    }
    return largest;
}

}  // namespace

std::string noNetworkReason() { return "no network: no layer had a usable candidate"; }

std::string noNetworkReason(const DataTable& data) {
    std::string reason = noNetworkReason();
    const double largest = largestMagnitude(data);
    // A largest value of 1e77 passes, its fourth power being 1e308; 2e77 would give 1.6e309, which
    // a double holds only as infinity.
    if (!std::isfinite(std::pow(largest, highestPower))) {
        return reason + " (a value of magnitude " + nlohmann::json(largest).dump() +
               " overflows in the sums of a fit, which hold its fourth power: scale the data down)";
    }
    bool checkingYAllZero = true;
    // One nonzero or NaN Y after the training rows clears the flag.
    for (int r = data.trainingCount + 1; r <= data.observationCount; ++r) checkingYAllZero &= data.y[r] == 0.0;
    if (checkingYAllZero) reason += " (every Y of the checking rows is 0, so no error can be measured)";
    return reason;
}

}  // namespace morvale
