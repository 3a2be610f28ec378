// morvale predict NET [DATA|-] [--x-only] [--format text|csv] [-o FILE]
#include <limits>

#include "cli/command_error.h"
#include "cli/data_input.h"
#include "cli/files.h"
#include "cli/network_data.h"
#include "cli/named_values.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "network/evaluator.h"

namespace morvale {

namespace {

struct PredictArguments {
    std::string network;
    std::string data = "-";
    DataArguments selection;
    bool xOnly = false;
    TableFormat format = TableFormat::text;
    std::string output = "-";
};

void predict(const PredictArguments& arguments, CommandStreams& streams) {
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    const std::int32_t variables = stored.counts.variableCount;
    constexpr int lastColumn = std::numeric_limits<int>::max();
    if (arguments.xOnly && variables >= lastColumn) {
        throw CommandError{arguments.network, "has " + std::to_string(variables) +
                                                  " X variables, more than a data line can give (" +
                                                  std::to_string(lastColumn - 1) + ")"};
    }
    const DataNeeds needs{arguments.xOnly ? YValues::absent : YValues::required, variables, &stored.names, true};
    const auto data = loadData(arguments.data, arguments.selection, needs, streams);
    checkVariableCount(*data, arguments.data, stored, arguments.network);
    NodeEvaluator evaluator(*stored.root);
    const std::string computed = stored.names.empty() ? "computed" : "computed " + stored.names.y;
    std::string text = arguments.format == TableFormat::csv ? csvRecord({"observation", computed}) : "";
    for (int i = 1; i <= data->observationCount; ++i) {
        const std::string computed = exactNumber(evaluator.evaluate(data->x[static_cast<std::size_t>(i)]));
        text += arguments.format == TableFormat::csv ? csvRecord({std::to_string(i), computed}) : computed + "\n";
    }
    writeOutputFile(arguments.output, text, streams.out);
}

}  // namespace

void addPredictCommand(CLI::App& app, CommandStreams& streams) {
    auto arguments = std::make_shared<PredictArguments>();
    CLI::App* command = app.add_subcommand("predict", "Compute the network's output for each row of X values");
    command->add_option("NET", arguments->network, "Network file (.nwk or JSON)")->required();
    command->add_option("DATA", arguments->data, "Data file, - for standard input (the default)");
    addDataOptions(*command, arguments->selection);
    command->add_flag("--x-only", arguments->xOnly, "The lines hold X values only, no Y");
    command->add_option("--format", arguments->format, "Form of the output (text by default)")
        ->transform(namedValues<TableFormat>({{"text", TableFormat::text}, {"csv", TableFormat::csv}}));
    command->add_option("-o,--output", arguments->output, "Output file, - for standard output (the default)")->type_name("FILE");
    command->callback([arguments, &streams] { predict(*arguments, streams); });
}

}  // namespace morvale
