#include "cli/predict_command.h"

#include <limits>

#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_data.h"
#include "network/evaluator.h"

namespace morvale {

void runPredict(const PredictArguments& arguments, CommandStreams& streams) {
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    const std::int32_t variables = stored.counts.variableCount;
    DataSelection selection = dataSelection(arguments.selection);
    if (arguments.xOnly) {
        // Every value of a line is an X; the Y column lies beyond them, where nothing is read.
        constexpr int lastColumn = std::numeric_limits<int>::max();
        if (variables >= lastColumn) {
            throw CommandError{arguments.network, "has " + std::to_string(variables) +
                                                      " X variables, more than a data line can give (" +
                                                      std::to_string(lastColumn - 1) + ")"};
        }
        selection.firstColumn = 1;
        selection.lastColumn = variables;
        selection.yColumn = variables + 1;
    }
    const YValues yValues = arguments.xOnly ? YValues::absent : YValues::required;
    const auto data = loadData(arguments.data, selection, yValues, streams.in);
    checkVariableCount(*data, arguments.data, stored, arguments.network);
    NodeEvaluator evaluator(*stored.root);
    std::string text = arguments.format == TableFormat::csv ? csvRecord({"observation", "computed"}) : "";
    for (int i = 1; i <= data->observationCount; ++i) {
        const std::string computed = exactNumber(evaluator.evaluate(data->x[static_cast<std::size_t>(i)]));
        text += arguments.format == TableFormat::csv ? csvRecord({std::to_string(i), computed}) : computed + "\n";
    }
    writeOutputFile(arguments.output, text, streams.out);
}

}  // namespace morvale
