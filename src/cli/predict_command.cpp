#include "cli/predict_command.h"

#include <cmath>
#include <limits>
#include <vector>

#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_data.h"
#include "network/evaluator.h"

namespace morvale {

void runPredict(const PredictArguments& arguments, CommandStreams& streams) {
    refuseOutputOverInput({arguments.output}, {arguments.network, arguments.data});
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
    const std::string computedName = stored.names.empty() ? "computed" : "computed " + stored.names.y;
    std::string text = arguments.format == TableFormat::csv ? csvRecord({"observation", computedName}) : "";
    std::vector<int> nonFinite;
    for (int i = 1; i <= data->observationCount; ++i) {
        const double value = evaluator.evaluate(data->x[static_cast<std::size_t>(i)]);
        if (!std::isfinite(value)) nonFinite.push_back(i);
        const std::string computed = computedField(value, arguments.format);
        text += arguments.format == TableFormat::csv ? csvRecord({std::to_string(i), computed}) : computed + "\n";
    }
    writeOutputFile(arguments.output, text, streams.out);
    streams.err << nonFiniteWarning(nonFinite);
}

}  // namespace morvale
