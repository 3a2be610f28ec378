/*
 * Runs a network on one observation or a run of them, sets each result beside the actual Y, and
 * formats such rows as fixed-width listing text.
 */
#include "analysis/comparison_rows.h"

#include "analysis/result_text.h"
#include "platform/numtext.h"

namespace morvale {

ComparisonRow compareObservation(NodeEvaluator& evaluator, const DataSet& data, int observation) {
    const auto i = static_cast<std::size_t>(observation);
    ComparisonRow row;
    row.observation = observation;
    row.actual = data.y[i];
    row.computed = evaluator.evaluate(data.x[i]);
    row.error = row.actual - row.computed;
    // Dividing by the signed actual can turn the sign: actual -2 and computed -3 give error 1 and
    // -50 percent. An actual of 0 gives 0 whatever the error.
    row.percentError = row.actual == 0 ? 0.0 : 100 * row.error / row.actual;
    return row;
}

std::vector<ComparisonRow> compareObservations(const DataSet& data, const NetworkNode& root, int first, int last) {
    NodeEvaluator evaluator(root);
    std::vector<ComparisonRow> rows;
    for (int i = first; i <= last; ++i) rows.push_back(compareObservation(evaluator, data, i));
    return rows;
}

std::string comparisonEchoHeader() {
    return "\n\rObs. #       Actual Output       Computed Output       Error      Pctg Error\r\n" +
           std::string(75, '-') + "\r\n\r\n";
}

std::string comparisonEchoRow(const ComparisonRow& row) {
    // The widths add up to 72, within the 75 dashes of the header; change them together with the
    // heading.
    return intToText(row.observation, 4) + resultToText(row.actual, 20, 6) + resultToText(row.computed, 22, 6) +
           resultToText(row.error, 15, 6) + resultToText(row.percentError, 11, 3) + "\r\n";
}

}  // namespace morvale
