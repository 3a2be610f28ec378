// How well a network fits a set of observations: the measures an analyst
// compares models by, beside the relative error the construction selects by.
#pragma once

#include <array>
#include <string>

#include "dataset/data_set.h"
#include "dataset/rules.h"
#include "network/node.h"

namespace morvale {

struct FitMeasures {
    int count = 0;             // the observations measured; with none, every measure is 0
    double rmse = 0;           // root of the mean squared error
    double mae = 0;            // mean absolute error
    double rSquared = 0;       // 1 - squared error / squares about the mean; NaN when Y is constant
    double relativeError = 0;  // squared error / squared Y, as candidates are scored; NaN when every Y is 0
};

// The network hanging from root over observations range.first..range.last of data.
FitMeasures measureFit(const DataTable& data, const NetworkNode& root, PositionRange range);

struct FitSummary {
    FitMeasures training, checking;
    FitMeasures test;  // rows kept apart from the build; none unless measured
};

FitSummary summarizeFit(const DataTable& data, const NetworkNode& root);

// The measures and the sets under the names the JSON forms and the Python
// module give them: "rmse", "mae", "r_squared", "relative_error"; "training", "checking", "test".
struct NamedMeasure {
    const char* name;
    double value;
};
std::array<NamedMeasure, 4> namedMeasures(const FitMeasures& measures);

struct NamedSet {
    const char* name;
    const FitMeasures& measures;
};
std::array<NamedSet, 3> namedSets(const FitSummary& summary);

// A table of the measures, a line for each set that has rows, LF ends:
//   set         rows        RMSE         MAE         R^2  relative error
std::string fitSummaryText(const FitSummary& summary);

}  // namespace morvale
