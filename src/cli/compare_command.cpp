#include "cli/compare_command.h"

#include <cmath>
#include <limits>
#include <utility>

#include "analysis/comparison_rows.h"
#include "analysis/result_text.h"
#include "cli/command_error.h"
#include "cli/files.h"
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
        if (range.first > range.last) {
            throw CommandError{inputName(dataPath),
                               "has no " + set + " rows: " + std::to_string(data.observationCount) +
                                   " observations, the training set " + std::to_string(data.trainingCount)};
        }
        return range;
    }
    const std::optional<PositionRange> range = parsePositionRange(set);
    if (!range) throw CommandError{"--set", "\"" + set + "\" is not all, training, checking or FIRST:LAST", usageStatus};
    const int n = data.observationCount;
    if (range->first < 1 || range->first > n || range->last < range->first || range->last > n) {
        throw CommandError{"--set", "the range must lie within the observations 1.." + std::to_string(n), usageStatus};
    }
    return *range;
}

std::string comparisonText(const std::vector<ComparisonRow>& rows, TableFormat format, const StoredNetwork& network) {
    const ColumnNames& names = network.names;
    if (format == TableFormat::csv) {
        const std::string actual = names.empty() ? "actual" : names.y;
        const std::string computed = names.empty() ? "computed" : "computed " + names.y;
        std::string text = csvRecord({"observation", actual, computed, "error", "percent_error"});
        for (const ComparisonRow& row : rows) {
            // No percentage of an actual value of 0.
            const double percentError = row.actual == 0 ? std::numeric_limits<double>::quiet_NaN() : row.percentError;
            text += csvRecord({std::to_string(row.observation), exactNumber(row.actual),
                               computedField(row.computed, format), computedField(row.error, format),
                               computedField(percentError, format)});
        }
        return text;
    }
    std::string text = names.empty() ? "" : inputsUsedText(*network.root, names) + "\n\n";
    text += comparisonEchoHeader();
    for (const ComparisonRow& row : rows) text += comparisonEchoRow(row);
    return plainText(text);
}

}  // namespace

void runCompare(const CompareArguments& arguments, CommandStreams& streams) {
    refuseOutputOverInput({arguments.output}, {arguments.input.network, arguments.input.data});
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    const auto [first, last] = observationRange(arguments.set, *loaded.data, arguments.input.data);
    const std::vector<ComparisonRow> rows = compareObservations(*loaded.data, *loaded.network.root, first, last);
    writeOutputFile(arguments.output, comparisonText(rows, arguments.format, loaded.network), streams.out);
    std::vector<int> nonFinite;
    for (const ComparisonRow& row : rows) {
        if (!std::isfinite(row.computed)) nonFinite.push_back(row.observation);
    }
    streams.err << nonFiniteWarning(nonFinite);
}

}  // namespace morvale
