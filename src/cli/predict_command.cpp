#include "cli/predict_command.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/prediction_interval.h"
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
    refuseOutputOverInput({arguments.output}, {arguments.network, arguments.data});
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

namespace {

// The half width of the interval: the checking rows of the calibration file,
// read as summary reads them, were not fitted on, so their errors stand for a fresh row's.
double intervalHalfWidth(const PredictArguments& arguments, const StoredNetwork& stored, CommandStreams& streams) {
    if (const Refusal refusal = refuseIntervalLevel(*arguments.interval)) {
        throw CommandError{"--interval", *refusal, usageStatus};
    }
    const auto data = loadDataForNetwork(
        stored, {arguments.network, arguments.calibration, arguments.selection, std::nullopt}, streams);
    const std::vector<double> residuals =
        absoluteResiduals(*data, *stored.root, observationsOf(ObservationSet::checking, *data));
    const ConformalWidth width = conformalHalfWidth(residuals, *arguments.interval);
    if (width.refusal) throw CommandError{inputName(arguments.calibration), *width.refusal};
    return width.halfWidth;
}

}  // namespace

void runPredict(const PredictArguments& arguments, CommandStreams& streams) {
    if (arguments.horizon > 0) return runForecast(arguments, streams);
    refuseOutputOverInput({arguments.output}, {arguments.network, arguments.data, arguments.calibration});
    if (arguments.interval && arguments.data == "-" && arguments.calibration == "-") {
        throw CommandError{"--calibration", "standard input cannot give both the data and the calibration",
                           usageStatus};
    }
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    const bool withInterval = arguments.interval.has_value();
    const double halfWidth = withInterval ? intervalHalfWidth(arguments, stored, streams) : 0;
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
    std::vector<std::string> header{"observation", computedName};
    if (withInterval) header.insert(header.end(), {"lower", "upper"});
    std::string text = arguments.format == TableFormat::csv ? csvRecord(header) : "";
    std::vector<int> nonFinite;
    for (int i = 1; i <= data->observationCount; ++i) {
        const double value = evaluator.evaluate(data->x[static_cast<std::size_t>(i)]);
        if (!std::isfinite(value)) nonFinite.push_back(i);
        std::vector<std::string> fields{std::to_string(i), computedField(value, arguments.format)};
        if (withInterval) {
            fields.push_back(computedField(value - halfWidth, arguments.format));
            fields.push_back(computedField(value + halfWidth, arguments.format));
        }
        if (arguments.format == TableFormat::csv) {
            text += csvRecord(fields);
        } else {
            for (std::size_t f = 1; f < fields.size(); ++f) text += fields[f] + (f + 1 < fields.size() ? " " : "\n");
        }
    }
    writeOutputFile(arguments.output, text, streams.out);
    streams.err << nonFiniteWarning(nonFinite);
}

}  // namespace morvale
