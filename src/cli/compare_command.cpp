#include "cli/compare_command.h"

#include "analysis/comparison_rows.h"
#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/rules.h"

namespace morvale {

namespace {

// The observations of --set, as the Output Comparison range menu gives them.
PositionRange observationRange(const std::string& set, const DataSet& data) {
    if (set == "all") return observationsOf(ObservationSet::all, data);
    if (set == "training") return observationsOf(ObservationSet::training, data);
    if (set == "checking") return observationsOf(ObservationSet::checking, data);
    const std::optional<PositionRange> range = parsePositionRange(set);
    if (!range) throw CommandError{"--set", "\"" + set + "\" is not all, training, checking or FIRST:LAST", usageStatus};
    const int n = data.observationCount;
    if (range->first < 1 || range->first > n || range->last < range->first || range->last > n) {
        throw CommandError{"--set", "the range must lie within the observations 1.." + std::to_string(n), usageStatus};
    }
    return *range;
}

std::string comparisonText(const std::vector<ComparisonRow>& rows, TableFormat format) {
    if (format == TableFormat::csv) {
        std::string text = csvRecord({"observation", "actual", "computed", "error", "percent_error"});
        for (const ComparisonRow& row : rows) {
            text += csvRecord({std::to_string(row.observation), exactNumber(row.actual), exactNumber(row.computed),
                               exactNumber(row.error), exactNumber(row.percentError)});
        }
        return text;
    }
    std::string text = comparisonEchoHeader();
    for (const ComparisonRow& row : rows) text += comparisonEchoRow(row);
    return text;
}

}  // namespace

void runCompare(const CompareArguments& arguments, CommandStreams& streams) {
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams.in);
    const auto [first, last] = observationRange(arguments.set, *loaded.data);
    const std::vector<ComparisonRow> rows = compareObservations(*loaded.data, *loaded.network.root, first, last);
    writeOutputFile(arguments.output, comparisonText(rows, arguments.format), streams.out);
}

}  // namespace morvale
