// morvale compare NET DATA [--set all|training|checking|A:B] [--format text|csv] [-o FILE]
#include "analysis/comparison_rows.h"
#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/named_values.h"
#include "cli/network_data.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "dataset/rules.h"
#include "export/input_names.h"

namespace morvale {

namespace {

struct CompareArguments {
    NetworkDataArguments input;
    std::string set = "all";
    TableFormat format = TableFormat::text;
    std::string output = "-";
};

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

std::string comparisonText(const std::vector<ComparisonRow>& rows, TableFormat format, const StoredNetwork& network) {
    const ColumnNames& names = network.names;
    if (format == TableFormat::csv) {
        const std::string actual = names.empty() ? "actual" : names.y;
        const std::string computed = names.empty() ? "computed" : "computed " + names.y;
        std::string text = csvRecord({"observation", actual, computed, "error", "percent_error"});
        for (const ComparisonRow& row : rows) {
            text += csvRecord({std::to_string(row.observation), exactNumber(row.actual), exactNumber(row.computed),
                               exactNumber(row.error), exactNumber(row.percentError)});
        }
        return text;
    }
    std::string text = names.empty() ? "" : inputsUsedText(*network.root, names) + "\n\n";
    text += comparisonEchoHeader();
    for (const ComparisonRow& row : rows) text += comparisonEchoRow(row);
    return text;
}

void compare(const CompareArguments& arguments, CommandStreams& streams) {
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    const auto [first, last] = observationRange(arguments.set, *loaded.data);
    const std::vector<ComparisonRow> rows = compareObservations(*loaded.data, *loaded.network.root, first, last);
    writeOutputFile(arguments.output, comparisonText(rows, arguments.format, loaded.network), streams.out);
}

}  // namespace

void addCompareCommand(CLI::App& app, CommandStreams& streams) {
    auto arguments = std::make_shared<CompareArguments>();
    CLI::App* command = app.add_subcommand("compare", "Actual against computed outputs, observation by observation");
    addNetworkDataArguments(*command, arguments->input);
    command->add_option("--set", arguments->set, "Observations: all (the default), training, checking or FIRST:LAST")
        ->type_name("SET");
    command->add_option("--format", arguments->format, "Form of the output (text by default)")
        ->transform(namedValues<TableFormat>({{"text", TableFormat::text}, {"csv", TableFormat::csv}}));
    command->add_option("-o,--output", arguments->output, "Output file, - for standard output (the default)")->type_name("FILE");
    command->callback([arguments, &streams] { compare(*arguments, streams); });
}

}  // namespace morvale
