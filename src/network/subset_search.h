// The other classic model of the family: a linear model Y = c0 + c1*X1 + ...
// over a subset of the X variables, fitted by least squares and scored, as
// the candidates of a layer are, by a selection criterion. Every subset up
// to a given size is tried.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dataset/data_set.h"
#include "network/construction.h"
#include "network/criteria.h"
#include "network/node_pool.h"

namespace morvale {

struct LinearModel {
    std::vector<int> variables;  // X variable numbers, ascending
    double intercept = 0;
    std::vector<double> coefficients;  // one for each variable
    double error = 0;                  // the criterion, a squared error relative to the squared Y it is measured on
};

// Y for one row of X values, indexed by variable number.
double evaluateLinearModel(const LinearModel& model, std::span<const double> row);

struct SubsetSearch {
    std::vector<LinearModel> bestOfSize;  // [k - 1]: the best model of k variables; fewer when none could be fitted
    LinearModel best;                     // the best of them; no variables when none could be fitted
    std::uint64_t modelsFitted = 0;
};

// The most subsets one search tries: every subset of 24 variables.
constexpr std::uint64_t subsetSearchMostModels = (std::uint64_t{1} << 24) - 1;

// How many subsets of at most largestSubset of variableCount variables there are.
std::uint64_t subsetCount(int variableCount, int largestSubset);

// Every subset of at most largestSubset variables, scored by the selection's
// criterion as a layer's candidates are (its node form does not apply): the
// models of checking and symmetric are fitted on the training rows, those of
// press and kfold on all rows. A subset whose columns are linearly dependent
// on the rows of any of the criterion's fits (a constant column among them,
// or more variables than a part has rows) is skipped with all that contain
// it. Errors are exact sums over the rows for the models returned; the search
// ranks the others by the same error from sums it keeps, which can differ in
// the last bits. Ties go to fewer variables, then to the lower variable
// numbers. std::invalid_argument when there are more subsets than
// subsetSearchMostModels, folds outside 2..observations, no training or
// checking rows for checking and symmetric, or every Y scored is 0.
SubsetSearch searchSubsets(const DataTable& data, int largestSubset, const Selection& selection = {});

// The model as a network of the same output, so that every command that
// takes a network takes it: first-level nodes add pairs of its terms (the
// first also the intercept; a term left over pairs with another variable at
// coefficient 0), each level above adds the nodes below in pairs, up to one
// output node. The model needs a variable and variableCount at least 2.
const NetworkNode* linearNetwork(const LinearModel& model, int variableCount, NodePool& pool);

// The best model of the search as such a network, with its layers; rounded
// to file reals for a network file. No root when no model could be fitted.
ConstructionResult bestModelNetwork(const SubsetSearch& search, int variableCount, NetworkDestination destination);

}  // namespace morvale
