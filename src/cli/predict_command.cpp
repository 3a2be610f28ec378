#include "cli/predict_command.h"

#include <cmath>
#include <limits>
#include <vector>

#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_data.h"
#include "dataset/lags.h"
#include "network/evaluator.h"

namespace morvale {

SeriesForecast forecastFromFile(const StoredNetwork& network, const std::string& dataPath,
                                const DataArguments& selection, int horizon, CommandStreams& streams) {
    const int lags = network.counts.variableCount;
    SeriesForecast result{loadData(dataPath, selection, {}, streams), {}};
    const DataSet& data = *result.data;
    if (data.variableCount != 0) {
        throw CommandError{inputName(dataPath), "holds " + std::to_string(data.variableCount) +
                                                    " values beside Y: a forecast runs on a series of Y alone"};
    }
    if (data.observationCount < lags) {
        throw CommandError{inputName(dataPath), "has " + std::to_string(data.observationCount) +
                                                    " values; the network needs the last " + std::to_string(lags)};
    }
    NodeEvaluator evaluator(*network.root);
    result.values =
        forecast(result.series(), lags, horizon, [&](std::span<const double> row) { return evaluator.evaluate(row); });
    return result;
}

void runForecast(const PredictArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.network, arguments.data});
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    const std::vector<double> values =
        forecastFromFile(stored, arguments.data, arguments.selection, arguments.horizon, streams).values;
    std::string text = arguments.format == TableFormat::csv ? csvRecord({"step", "forecast"}) : "";
    std::vector<int> nonFinite;
    for (std::size_t h = 0; h < values.size(); ++h) {
        if (!std::isfinite(values[h])) nonFinite.push_back(static_cast<int>(h) + 1);
        const std::string computed = computedField(values[h], arguments.format);
        text += arguments.format == TableFormat::csv ? csvRecord({std::to_string(h + 1), computed}) : computed + "\n";
    }
    writeOutputFile(arguments.output, text, streams.out);
    streams.err << nonFiniteWarning(nonFinite);
}

void runPredict(const PredictArguments& arguments, CommandStreams& streams) {
    if (arguments.horizon > 0) return runForecast(arguments, streams);
    refuseFileClashes({arguments.output}, {arguments.network, arguments.data});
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
