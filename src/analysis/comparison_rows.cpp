/*
 * Sets the actual outputs of a data set beside those a network computes and formats the result as
 * fixed-width text. A single observation runs through the caller's evaluator, a span of them
 * through one BlockEvaluator call. Both paths fill their rows in the same helper, so sign and
 * percentage agree between them.
 */
#include "analysis/comparison_rows.h"

#include "analysis/result_text.h"
#include "network/block_evaluator.h"
#include "platform/numtext.h"

namespace morvale {

namespace {

ComparisonRow comparisonRow(const DataSet& data, int observation, double computed) {
    ComparisonRow row;
    row.observation = observation;
    row.actual = data.y[static_cast<std::size_t>(observation)];
    row.computed = computed;
    row.error = row.actual - row.computed;
    // The test keeps a zero actual from being divided by. Actual 4 with computed 5 gives error -1
    // and -25 percent.
    row.percentError = row.actual == 0 ? 0.0 : 100 * row.error / row.actual;
    return row;
}

}  // namespace

ComparisonRow compareObservation(NodeEvaluator& evaluator, const DataSet& data, int observation) {
    return comparisonRow(data, observation, evaluator.evaluate(data.x[static_cast<std::size_t>(observation)]));
}

std::vector<ComparisonRow> compareObservations(const DataSet& data, const NetworkNode& root, int first, int last) {
    const std::vector<double> computed = BlockEvaluator(root).evaluate(tableRows(data, {first, last}));
    std::vector<ComparisonRow> rows;
    // computed counts from 0 at observation first: with first 5, observation 7 is computed[2].
    for (int i = first; i <= last; ++i)
        rows.push_back(comparisonRow(data, i, computed[static_cast<std::size_t>(i - first)]));
    return rows;
}

std::string comparisonEchoHeader() {
    return "\n\rObs. #       Actual Output       Computed Output       Error      Pctg Error\r\n" +
           std::string(75, '-') + "\r\n\r\n";
}

std::string comparisonEchoRow(const ComparisonRow& row) {
    return intToText(row.observation, 4) + resultToText(row.actual, 20, 6) + resultToText(row.computed, 22, 6) +
           resultToText(row.error, 15, 6) + resultToText(row.percentError, 11, 3) + "\r\n";
}

}  // namespace morvale
