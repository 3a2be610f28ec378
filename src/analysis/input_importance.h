// Which X variables a network uses and how much its fit leans on each: the
// error added when one variable's values are shuffled among the rows measured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataset/column_names.h"
#include "dataset/data_set.h"
#include "dataset/rules.h"
#include "network/node.h"

namespace morvale {

// A fixed seed and a few shuffles, so that the same network and rows give
// the same figures on every run and machine.
constexpr std::uint64_t importanceSeed = 1;
constexpr int importanceShuffles = 5;

struct InputImportance {
    int variable = 0;   // X variable number, from 1
    int nodeCount = 0;  // distinct first-layer nodes that take it
    // Mean over the shuffles of the RMSE with the variable shuffled minus
    // the RMSE as the rows are; NaN when no rows are measured.
    double rmseIncrease = 0;
};

// The variables the network uses, in number order, measured on rows.
std::vector<InputImportance> inputImportance(const DataTable& data, const NetworkNode& root, PositionRange rows,
                                             std::uint64_t seed = importanceSeed);

// A table, a line for each variable used, LF ends:
//   input           nodes  RMSE increase
std::string inputImportanceText(const std::vector<InputImportance>& inputs, const ColumnNames& names);

}  // namespace morvale
