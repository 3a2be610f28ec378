// How much a build may ask for, told before any of it is done: a table the
// lags would leave too short, or tables and layers larger than a build may
// take. Every size is computed with checked arithmetic, as a header may
// declare any number of columns.
#pragma once

#include <cstdint>
#include <optional>

#include "dataset/lags.h"
#include "dataset/rules.h"

namespace morvale {

// The memory a build's tables and the sums of one layer may take at the most.
constexpr std::int64_t mostBuildBytes = std::int64_t{2} << 30;

// About what a build of rows observations of inputs X variables holds: each
// table cell in the working table, its saved copy and a layer's outputs,
// and for each pair of the first layer its sums, coefficients and fit.
// None when the figure does not fit in 64 bits.
std::optional<std::int64_t> buildBytes(std::int64_t rows, std::int64_t inputs);

// "--lags": the rows of a series of seriesRows the lags leave must be at
// least leastRows (a build's data needs minimumObservations, a file of rows
// to check or test one), and the table they make within mostBuildBytes.
Refusal lagsRefusal(const Lags& lags, int seriesRows, int inputCount, int leastRows = minimumObservations);

// A table of rows observations of inputs X variables to build on, within mostBuildBytes.
Refusal buildSizeRefusal(std::int64_t rows, std::int64_t inputs);

}  // namespace morvale
