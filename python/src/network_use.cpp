/*
 * Runs a network on NumPy arrays and returns numbers, fit measures or PNG bytes. Most functions
 * that take x and y go through networkData, which checks the columns and restores the division
 * into training and checking rows; measureRows skips that division because it measures all rows
 * alike. The forecasts share forecastHistory, which validates the series before evaluating.
 * Refusals from the analysis code come back as values and are turned into ValueError here.
 */
#include "network_use.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "analysis/pictures.h"
#include "analysis/prediction_interval.h"
#include "dataset/arrangement.h"
#include "dataset/lags.h"
#include "dataset/rules.h"
#include "network/block_evaluator.h"
#include "network/evaluator.h"
#include "platform/png_writer.h"

namespace morvale::python {

namespace {

void checkColumns(const StoredNetwork& network, const MatrixShape& shape) {
    if (shape.columns == static_cast<std::size_t>(network.counts.variableCount)) return;
    throw py::value_error("X has " + std::to_string(shape.columns) + " columns, the network " +
                          std::to_string(network.counts.variableCount) + " X variables");
}

std::vector<std::uint8_t> pngBytes(const Framebuffer& picture) {
    // PictureError is caught here so that Python sees a ValueError, like the other refusals about
    // pictures.
    try {
        return encodePng(picture);
    } catch (const PictureError& error) {
        throw py::value_error(error.what());
    }
}

// A picture's kind or labels by the name the command line gives it.
template <typename Value, std::size_t count>
Value pictureChoice(const std::string& text, const char* parameter,
                    const std::array<NamedChoice<Value>, count>& names) {
    // The comparison is exact, so case matters. The failure message lists the accepted names,
    // joined by commas, from the same table that was searched.
    const auto found =
        std::find_if(names.begin(), names.end(), [&](const auto& choice) { return choice.name == text; });
    if (found != names.end()) return found->value;
    std::string list;
    for (const auto& choice : names) list += (list.empty() ? "" : ", ") + std::string(choice.name);
    throw py::value_error(std::string(parameter) + ": \"" + text + "\" is not one of " + list);
}

// The rows of x and y, the training set training rows long, or the build's
// sets when they are the build's rows, or as many training rows as it had.
// Rows of a series come lagged already (morvale.lagged).
std::unique_ptr<DataSet> networkData(const StoredNetwork& network, const Matrix& x, const Vector& y,
                                     std::optional<int> training) {
    checkColumns(network, matrixShape(x, 0));
    auto data = dataFromArrays(x, y);
    // The build's size is capped by the rows given: a network built on 100 training rows starts
    // with 60 when x has 60 rows, and stays at 100 when x has 150.
    data->trainingCount = std::min(network.counts.trainingCount, data->observationCount);
    // A study with lags is not arranged again, since its rows were made from a series before they
    // came here. This step comes after the cap and before the caller's own size, so an explicit
    // training value is applied last.
    if (network.study && !network.study->rows.lags) arrangeAsStudied(*data, network.study->rows);
    // Copied before the caller's size is applied, so the saved count takes the network's own
    // division and not the training argument.
    data->saved.trainingCount = data->trainingCount;
    if (training) {
        // The size is passed as text, so the range check and its wording are those of
        // setTrainingSize.
        if (const Refusal refusal = setTrainingSize(*data, std::to_string(*training))) {
            throw py::value_error("training: " + *refusal);
        }
    }
    return data;
}

}  // namespace

py::array_t<double> predictRows(const StoredNetwork& network, const Matrix& x) {
    const MatrixShape shape = matrixShape(x, 0);
    checkColumns(network, shape);
    checkFinite(x);
    py::array_t<double> outputs(static_cast<py::ssize_t>(shape.rows));
    // The raw pointers are taken while the GIL is held; the block below then works on plain memory
    // and touches no Python object. Creating the output array and checking x also have to stay
    // outside that block.
    double* out = outputs.mutable_data();
    const double* in = x.data();
    {
        py::gil_scoped_release released;
        // Column 0 holds X variable 1.
        const RowMajorRows rows{in, shape.columns, shape.columns, shape.rows, 1};
        // The output span has one element for each row of x, in the same order.
        BlockEvaluator(*network.root).evaluate(rows, std::span(out, shape.rows));
    }
    return outputs;
}

FitSummary summarizeRows(const StoredNetwork& network, const Matrix& x, const Vector& y, std::optional<int> training) {
    // The temporary data set lives until summarizeFit has returned.
    return summarizeFit(*networkData(network, x, y, training), *network.root);
}

std::vector<InputImportance> importanceRows(const StoredNetwork& network, const Matrix& x, const Vector& y,
                                            std::optional<int> training, std::uint64_t seed) {
    const auto data = networkData(network, x, y, training);
    // Only the checking observations are used, so the training argument also decides which rows
    // count here.
    return inputImportance(*data, *network.root, observationsOf(ObservationSet::checking, *data), seed);
}

// Takes residuals directly, so it serves both callers that already have them and
// intervalHalfWidthRows, which computes them first.
double intervalHalfWidth(std::span<const double> residuals, double level) {
    const ConformalWidth width = conformalHalfWidth(residuals, level);
    if (width.refusal) throw py::value_error("interval: " + *width.refusal);
    return width.halfWidth;
}

double intervalHalfWidthRows(const StoredNetwork& network, const Matrix& x, const Vector& y, double level) {
    const auto data = networkData(network, x, y, std::nullopt);
    checkFinite(x);
    // The residuals come from the checking set. Training rows would tend to give residuals that
    // are too small, and so an interval that is too narrow.
    return intervalHalfWidth(absoluteResiduals(*data, *network.root, observationsOf(ObservationSet::checking, *data)),
                             level);
}

FitMeasures measureRows(const StoredNetwork& network, const Matrix& x, const Vector& y) {
    checkColumns(network, matrixShape(x, 0));
    const auto data = dataFromArrays(x, y);
    // Observations are numbered from 1, so this range covers them all. The data comes straight
    // from the arrays, without the build's arrangement.
    return measureFit(*data, *network.root, {1, data->observationCount});
}

namespace {

// The history as a series, and the horizon values forecast past its end.
struct HistoryForecast {
    // A view into the caller's array, not a copy: the history has to outlive this struct.
    std::span<const double> series;
    std::vector<double> values;
};

HistoryForecast forecastHistory(const StoredNetwork& network, const Vector& history, int horizon) {
    // Each input of the network stands for one past value, so the number of variables is also the
    // least history length: with 3 variables, 2 values are refused and 3 are enough.
    const int lags = network.counts.variableCount;
    // Has to come before shape(0) is read, which a 0-D array does not have.
    if (history.ndim() != 1) throw py::value_error("the history must be a 1-D array of the series' values");
    if (horizon < 1 || horizon > mostHorizon) {
        throw py::value_error("horizon must be 1 to " + std::to_string(mostHorizon));
    }
    const std::span<const double> series(history.data(), static_cast<std::size_t>(history.shape(0)));
    if (series.size() < static_cast<std::size_t>(lags)) {
        throw py::value_error("the history has " + std::to_string(series.size()) +
                              " values; the network needs the last " + std::to_string(lags));
    }
    // The whole history is checked, so a NaN older than the last lags values is refused too.
    if (!std::ranges::all_of(series, [](double v) { return std::isfinite(v); })) {
        throw py::value_error("the history has a value that is not finite");
    }
    // One evaluator serves all steps of the horizon; the lambda holds it by reference, which is
    // sound because forecast finishes before this function returns.
    NodeEvaluator evaluator(*network.root);
    return {series,
            forecast(series, lags, horizon, [&](std::span<const double> row) { return evaluator.evaluate(row); })};
}

}  // namespace

py::array_t<double> forecastSeries(const StoredNetwork& network, const Vector& history, int horizon) {
    const std::vector<double> values = forecastHistory(network, history, horizon).values;
    // Without an owner object, py::array_t copies the values, so the vector may go when the
    // function returns.
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

std::vector<std::uint8_t> forecastChartPng(const StoredNetwork& network, const Vector& history, int horizon,
                                           const std::string& labels) {
    // Forecasting comes before the label lookup, so a bad history or horizon is reported ahead of
    // a bad labels value.
    const HistoryForecast forecast = forecastHistory(network, history, horizon);
    const Picture picture = forecastPicture(forecast.series, forecast.values,
                                            pictureChoice(labels, "labels", pictureLabelNames), network.names);
    // The refusal is checked first; the framebuffer is encoded only for a picture that was drawn.
    if (picture.refusal) throw py::value_error(*picture.refusal);
    return pngBytes(picture.framebuffer);
}

std::vector<std::uint8_t> chartPng(const StoredNetwork& network, const Matrix& x, const Vector& y,
                                   std::optional<int> training, const std::string& kind, const std::string& labels) {
    const auto data = networkData(network, x, y, training);
    const Picture picture = chartPicture(*data, *network.root, pictureChoice(kind, "kind", chartKindNames),
                                         pictureChoice(labels, "labels", pictureLabelNames), network.names);
    if (picture.refusal) throw py::value_error(*picture.refusal);
    return pngBytes(picture.framebuffer);
}

// Needs no rows: the picture comes from the network's tree, variable count and names alone.
std::vector<std::uint8_t> drawingPng(const StoredNetwork& network, const std::string& labels) {
    const Picture picture = networkPicture(*network.root, network.counts.variableCount,
                                           pictureChoice(labels, "labels", pictureLabelNames), network.names);
    if (picture.refusal) throw py::value_error(*picture.refusal);
    return pngBytes(picture.framebuffer);
}

}  // namespace morvale::python
