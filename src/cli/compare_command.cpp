/*
 * Measures a network against its data: it computes the output for the chosen observations and
 * writes actual and computed values as CSV, JSON or text. runCompare drives the work.
 * observationRange turns the set option into positions, compareObservations makes the rows from
 * them, and one of three formatters turns the rows into a single string, written in one call.
 * Positions count the observations as the loaded data set holds them, and the rows get their file
 * record numbers only after the comparison. Notes and warnings about the rows follow on the error
 * stream.
 */
#include "cli/compare_command.h"

#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "analysis/comparison_rows.h"
#include "analysis/fit_summary.h"
#include "analysis/result_text.h"
#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/summary_command.h"
#include "dataset/rules.h"
#include "export/input_names.h"

namespace morvale {

namespace {

// The observations of --set, as the Output Comparison range menu gives them.
PositionRange observationRange(const std::string& set, const DataSet& data, const std::string& dataPath) {
    const std::pair<const char*, ObservationSet> named[] = {
        {"all", ObservationSet::all}, {"training", ObservationSet::training}, {"checking", ObservationSet::checking}};
    for (const auto& [name, observations] : named) {
        if (set != name) continue;
        const PositionRange range = observationsOf(observations, data);
        // A first position past the last stands for a set without rows. The option itself is well
        // formed here and only this data lacks such rows, so the error is thrown without
        // usageStatus, unlike the two below.
        if (range.first > range.last) {
            throw CommandError{inputName(dataPath),
                               "has no " + set + " rows: " + std::to_string(data.observationCount) +
                                   " observations, the training set " + std::to_string(data.trainingCount)};
        }
        return range;
    }
    const std::optional<PositionRange> range = parsePositionRange(set);
    if (!range)
        throw CommandError{"--set", "\"" + set + "\" is not all, training, checking or FIRST:LAST", usageStatus};
    const int n = data.observationCount;
    // With 10 observations 3:10 passes, while 3:11 and 7:4 are refused.
    if (range->first < 1 || range->first > n || range->last < range->first || range->last > n) {
        throw CommandError{"--set", "the range must lie within the observations 1.." + std::to_string(n), usageStatus};
    }
    return *range;
}

// No percentage of an actual value of 0.
double percentErrorOf(const ComparisonRow& row) {
    // The NaN means "no value", and comparisonJson turns it into null. Only an exact 0 is caught;
    // a tiny actual value keeps its percentage.
    return row.actual == 0 ? std::numeric_limits<double>::quiet_NaN() : row.percentError;
}

// For an output named price the value columns are headed "price" and "computed price"; a network
// without names gets the plain headings.
std::string comparisonCsv(const std::vector<ComparisonRow>& rows, const ColumnNames& names) {
    const std::string actual = names.empty() ? "actual" : names.y;
    const std::string computed = names.empty() ? "computed" : "computed " + names.y;
    std::string text = csvRecord({"observation", actual, computed, "error", "percent_error"});
    for (const ComparisonRow& row : rows) {
        text += csvRecord({std::to_string(row.observation), exactNumber(row.actual),
                           computedField(row.computed, TableFormat::csv), computedField(row.error, TableFormat::csv),
                           computedField(percentErrorOf(row), TableFormat::csv)});
    }
    return text;
}

// The rows, then the fit: {"rows": [{"observation": 1, "actual": ...}, ...], "summary": {...}}.
std::string comparisonJson(const std::vector<ComparisonRow>& rows, const FitSummary& summary) {
    // JSON has no NaN or infinity, so such a value becomes a default-constructed ordered_json,
    // which is null.
    const auto finite = [](double value) {
        return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json();
    };
    nlohmann::ordered_json document;
    // ordered_json keeps its members in a vector, so adding "summary" further down may move
    // "rows": listed must not be used after that.
    nlohmann::ordered_json& listed = document["rows"] = nlohmann::ordered_json::array();
    for (const ComparisonRow& row : rows) {
        // Each inner pair starts with a string, so nlohmann builds an object from the list, not an
        // array.
        listed.push_back({{"observation", row.observation},
                          {"actual", row.actual},
                          {"computed", finite(row.computed)},
                          {"error", finite(row.error)},
                          {"percent_error", finite(percentErrorOf(row))}});
    }
    document["summary"] = fitSummaryJson(summary);
    return document.dump(2) + "\n";
}

// The rows as Output Comparison echoes them, then the fit set by set.
std::string comparisonText(const std::vector<ComparisonRow>& rows, const FitSummary& summary,
                           const StoredNetwork& network, const std::string& rowsNote) {
    std::string text = network.names.empty() ? "" : inputsUsedText(*network.root, network.names) + "\n\n";
    text += comparisonEchoHeader();
    for (const ComparisonRow& row : rows) text += comparisonEchoRow(row);
    // plainText is applied to the inputs, the heading and the rows; the note and the summary are
    // appended as they come.
    return plainText(text) + "\n" + rowsNote + fitSummaryText(summary);
}

}  // namespace

void runCompare(const CompareArguments& arguments, CommandStreams& streams) {
    // Checked before the load, so an output path that clashes with an input is refused before the
    // output is written.
    refuseFileClashes({arguments.output}, {arguments.input.network, arguments.input.data});
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    const auto [first, last] = observationRange(arguments.set, *loaded.data, arguments.input.data);
    // first and last are positions in the data set. Once the loop below has renumbered the rows,
    // row.observation can no longer be used as such a position.
    std::vector<ComparisonRow> rows = compareObservations(*loaded.data, *loaded.network.root, first, last);
    // The rows as the build arranged them, each numbered by its place in the file.
    for (ComparisonRow& row : rows) row.observation = recordNumber(*loaded.data, row.observation);
    // The CSV holds the rows alone, so the fit is measured only for the others.
    const auto fit = [&] { return labelledFit(loaded); };
    const std::string note = rowsNote(loaded, arguments.input.training.has_value());
    const std::string text = arguments.format == TableFormat::csv ? comparisonCsv(rows, loaded.network.names)
                             : arguments.format == TableFormat::json
                                 ? comparisonJson(rows, fit())
                                 : comparisonText(rows, fit(), loaded.network, note);
    writeOutputFile(arguments.output, text, streams.out);
    // comparisonText already holds the note. In CSV or JSON it would break the format, so there it
    // goes to the error stream.
    if (arguments.format != TableFormat::text) streams.err << note;
    std::vector<int> nonFinite;
    // The rows are already renumbered, so the warning names file records. Only the computed value
    // is tested: a percentage missing because the actual value is 0 does not count.
    for (const ComparisonRow& row : rows) {
        if (!std::isfinite(row.computed)) nonFinite.push_back(row.observation);
    }
    streams.err << nonFiniteWarning(nonFinite);
}

}  // namespace morvale
