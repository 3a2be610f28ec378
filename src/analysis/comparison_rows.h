// Output Comparison without a screen: actual against computed outputs, and
// the listing text of its pages.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_set.h"
#include "network/evaluator.h"

namespace morvale {

struct ComparisonRow {
    int observation = 0;
    double actual = 0;
    double computed = 0;
    double error = 0;         // actual - computed
    double percentError = 0;  // 100 * error / actual, signed; 0 when actual is 0
};

// One observation of data through a network whose evaluator is prepared.
ComparisonRow compareObservation(NodeEvaluator& evaluator, const DataSet& data, int observation);

// Observations first..last (none when first > last), the network prepared once.
std::vector<ComparisonRow> compareObservations(const DataSet& data, const NetworkNode& root, int first, int last);

// The block that opens every echoed page: line feed, return, the column
// heading, a rule of dashes and an empty line.
std::string comparisonEchoHeader();

// One echoed row with its end of line, fields 4, 20, 22, 15 and 11 wide.
std::string comparisonEchoRow(const ComparisonRow& row);

}  // namespace morvale
