// The sums the subset search fits and scores its linear models from, for
// each selection criterion: every fit is on the rows outside one part of
// the rows and is scored on that part, so a criterion is a set of parts.
#pragma once

#include <span>
#include <vector>

#include "dataset/data_set.h"
#include "network/criteria.h"

namespace morvale {

// Each X centred on the mean of the rows the criterion's model is fitted on
// and scaled to unit spread there, Y centred, so the sums below are
// correlations and stay well conditioned.
struct StandardUnits {
    std::vector<double> mean, scale;  // [j], j = 0..variables-1 for variable j + 1; scale 0: constant there
    double yMean = 0;

    // The X values of a row in these units; 0 for a constant variable.
    void standardize(std::span<const double> row, std::vector<double>& z) const;
};

// The normal equations of a fit on some rows, centred on those rows' means
// (the model's intercept), in the standard units.
struct FitSums {
    int variables = 0;
    double rows = 0;
    std::vector<double> centre;  // [j]: the rows' mean of z_j
    double yCentre = 0;          // their mean of y - yMean
    std::vector<double> gram;    // [i * variables + j]: sum of (z_i - centre_i)(z_j - centre_j)
    std::vector<double> withY;   // [j]: sum of (z_j - centre_j)(y - yMean - yCentre)

    double at(int i, int j) const { return gram[static_cast<std::size_t>(i * variables + j)]; }
};

// The squared error of that fit on other rows, as sums about the fit's centre:
// e'e - 2 b'withY + b'gram b for coefficients b.
struct ScoreSums {
    int variables = 0;
    std::vector<double> gram, withY;
    double yy = 0;

    double at(int i, int j) const { return gram[static_cast<std::size_t>(i * variables + j)]; }
};

struct SubsetSums {
    StandardUnits units;
    std::vector<int> partOf;        // [r], r = 1..observations: the part of each row ([0] unused)
    std::vector<int> scoredParts;   // the parts whose rows are scored; none for press
    std::vector<FitSums> fits;      // [s]: on the rows outside scoredParts[s]; press: one, on all rows
    std::vector<ScoreSums> scores;  // [s]: on the rows of scoredParts[s]
    FitSums model;                  // the rows the model returned is fitted on
    double squaredOutput = 0;       // sum of Y^2 over the rows scored, the error's divisor
};

// std::invalid_argument for folds outside 2..observations (kfold).
SubsetSums subsetSums(const DataTable& data, const Selection& selection);

}  // namespace morvale
