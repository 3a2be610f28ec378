// Bounds around a prediction by split conformal prediction: rows the network
// was not fitted on give its absolute errors, and the interval's half width
// is the one of them that at least the level asked of fresh rows stay within.
#pragma once

#include <span>
#include <vector>

#include "dataset/data_set.h"
#include "dataset/rules.h"
#include "network/node.h"

namespace morvale {

// The level is a share of fresh rows, strictly between 0 and 1.
Refusal refuseIntervalLevel(double level);

// |Y - computed| for each of rows.
std::vector<double> absoluteResiduals(const DataTable& data, const NetworkNode& root, PositionRange rows);

// The ceil((n + 1) * level)-th smallest of the n residuals: with rows as
// exchangeable as the fresh ones, prediction +- it covers a fresh row with
// probability at least level. Refused when n rows are too few for the level.
struct ConformalWidth {
    double halfWidth = 0;
    Refusal refusal;
};
ConformalWidth conformalHalfWidth(std::span<const double> residuals, double level);

}  // namespace morvale
