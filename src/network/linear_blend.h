// The mean of a network and a ridge linear model of all X: averaging a
// flexible model with a penalised linear one shrinks its variance, where a
// Y close to linear in many X at once is out of reach of a few greedy
// layers of two-input nodes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dataset/data_set.h"
#include "network/construction.h"
#include "network/criteria.h"
#include "network/subset_search.h"

namespace morvale {

enum class Blend : std::uint8_t { none, linear };
inline constexpr std::array<NamedChoice<Blend>, 2> blendNames{{{"none", Blend::none}, {"linear", Blend::linear}}};

// The ridge penalties tried, on standardised X: ten to the -3 to 3 by half decades.
inline constexpr std::array<double, 13> ridgePenalties{
    1e-3, 3.1622776601683794e-3, 1e-2,  3.1622776601683794e-2, 1e-1,  3.1622776601683794e-1, 1.0, 3.1622776601683795,
    10.0, 31.622776601683793,    100.0, 316.22776601683796,    1000.0};

struct RidgeModel {
    LinearModel model;   // of every X variable, in the data's units
    double penalty = 0;  // the one of ridgePenalties chosen
};

// The ridge regression of Y on every X variable over rows 1..rows: X
// standardised by its mean and population deviation (a constant column gets
// coefficient 0), the intercept unpenalised, the penalty the one of
// ridgePenalties whose leave-one-out squared error is least (the first of a
// tie), all from one eigendecomposition of the standardised X'X.
RidgeModel fitRidgeModel(const DataTable& data, int rows);

// root and the model under one node of A = 0, B = C = 1/2, the shallower
// side raised to the other's depth by nodes that pass it on (their second
// input a node of the other side, at coefficient 0), as the network format
// joins only adjacent levels. With a clip the blend node is kept within its
// outputs on rows 1..rows, widened by that fraction of their range; the
// nodes below keep the bounds they have. For a network file the model's
// coefficients are rounded to file reals first. The nodes go into pool.
const NetworkNode* blendWithLinearModel(const NetworkNode& root, const LinearModel& model, const DataTable& data,
                                        int rows, std::optional<double> clip, NetworkDestination destination,
                                        NodePool& pool);

}  // namespace morvale
