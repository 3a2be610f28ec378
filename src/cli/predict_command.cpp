/*
 * Computes a network's output for rows of a data file, or forecasts a series past its end when a
 * horizon is given. A prediction reads the network first, since its study and names decide which
 * columns are read and whether they must be lagged; the rows are then brought to the network's own
 * width, evaluated together and written as text or CSV. An optional interval is worked out from a
 * calibration file before the data is read. The whole output is gathered in one string and written
 * at the end, so an error on the way leaves no partial table.
 */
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
#include "network/block_evaluator.h"
#include "network/evaluator.h"

namespace morvale {

namespace {

// A forecast feeds each value back as the newest past value of Y, so the
// inputs must be Y's past values alone.
void requireSeriesOfY(const StoredNetwork& stored, CommandStreams& streams) {
    // Without a study there is nothing to check the inputs against, so the forecast goes on with a
    // warning rather than an error.
    if (!stored.study) {
        streams.err << "morvale: warning: the network does not say how it was built (a network file keeps no "
                       "study): its "
                    << stored.counts.variableCount << " inputs are taken as the last values of Y\n";
        return;
    }
    const std::optional<Lags>& lags = stored.study->rows.lags;
    if (!lags) {
        throw CommandError{"--horizon",
                           "the network was built without --lags: its inputs are no past values of Y, so it cannot "
                           "forecast; leave --horizon out",
                           usageStatus};
    }
    // Each input must be a lag of Y. Three lags of Y and 3 inputs pass; three lags of Y beside two
    // of another column make 5 inputs and are refused.
    if (lags->y != stored.counts.variableCount) {
        throw CommandError{"--horizon",
                           "the network was built on past values of other columns too: a forecast runs on a series "
                           "of Y alone; leave --horizon out",
                           usageStatus};
    }
}

// The X variables the network's first layer reads, in order.
// Rows read by the names of the used columns alone become rows of every X
// variable: no node reads the others, which are left 0.
void widenToNetwork(DataSet& data, const std::vector<int>& used, int variables) {
    DataSet wide(data.observationCount, variables);
    wide.observationCount = data.observationCount;
    wide.variableCount = variables;
    for (int r = 1; r <= data.observationCount; ++r) {
        // Table columns count from 1 and used from 0, hence k + 1. With used {2, 5}, column 1 as
        // read goes to column 2 and column 2 to column 5.
        for (std::size_t k = 0; k < used.size(); ++k) wide.x[r][used[k]] = data.x[r][static_cast<int>(k) + 1];
    }
    data.table() = std::move(wide.table());
}

}  // namespace

SeriesForecast forecastFromFile(const StoredNetwork& network, const std::string& dataPath,
                                const DataArguments& selection, int horizon, CommandStreams& streams) {
    requireSeriesOfY(network, streams);
    const int lags = network.counts.variableCount;
    const ColumnNames columns = columnsFor(network);
    // The 0 asks for no X variables. needs holds a pointer to columns, so columns must outlive the
    // loading; without a study there are no names to read by and the pointer is null.
    const DataNeeds needs{YValues::required, 0, network.study ? &columns : nullptr};
    SeriesForecast result{loadData(dataPath, studiedSelection(selection, network), needs, streams), {}};
    const DataSet& data = *result.data;
    if (data.variableCount != 0) {
        throw CommandError{inputName(dataPath), "holds " + std::to_string(data.variableCount) +
                                                    " values beside Y: a forecast runs on a series of Y alone"};
    }
    // A series exactly as long as the lags is enough. With 3 lags and the series 5 7 9, the first
    // step is computed from those three values, the second from 7, 9 and the first forecast.
    if (data.observationCount < lags) {
        throw CommandError{inputName(dataPath), "has " + std::to_string(data.observationCount) +
                                                    " values; the network needs the last " + std::to_string(lags)};
    }
    // One evaluator serves every step; the lambda borrows it and the result of each call becomes
    // an input of later ones.
    NodeEvaluator evaluator(*network.root);
    result.values =
        forecast(result.series(), lags, horizon, [&](std::span<const double> row) { return evaluator.evaluate(row); });
    return result;
}

void runForecast(const PredictArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.network, arguments.data});
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    // Only the values are kept: the series read with them is freed at the end of this statement.
    const std::vector<double> values =
        forecastFromFile(stored, arguments.data, arguments.selection, arguments.horizon, streams).values;
    std::string text = arguments.format == TableFormat::csv ? csvRecord({"step", "forecast"}) : "";
    std::vector<int> nonFinite;
    for (std::size_t h = 0; h < values.size(); ++h) {
        // Steps count from 1, as in the CSV output. A value that is not finite still gets its
        // line, so line and step numbers stay in agreement, and is reported afterwards.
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
    // The level is checked first, so a bad one is reported without reading the calibration file.
    if (const Refusal refusal = refuseIntervalLevel(*arguments.interval)) {
        throw CommandError{"--interval", *refusal, usageStatus};
    }
    // Errors on rows the nodes were fitted on are smaller than a fresh row's: bounds from them would be too narrow.
    if (const Study* study = keptStudy(stored); study && study->fittedOnAllRows()) {
        throw CommandError{"--interval",
                           "the network's nodes were fitted on every row (" + study->fittedOnAllRowsBy() +
                               "), so no rows are left whose errors bound a fresh row's; build with --criterion "
                               "checking or symmetric for intervals",
                           usageStatus};
    }
    // The calibration file is read with the same selection options as the data. No training size
    // is passed, so the network's own applies and decides which rows are the checking ones.
    const auto data = loadDataForNetwork(
        stored, {arguments.network, arguments.calibration, arguments.selection, std::nullopt}, streams);
    // Absolute errors give a single width for both sides and for all rows, whatever the sign of
    // the errors.
    const std::vector<double> residuals =
        absoluteResiduals(*data, *stored.root, observationsOf(ObservationSet::checking, *data));
    const ConformalWidth width = conformalHalfWidth(residuals, *arguments.interval);
    // This refusal depends on the residuals found, so it names the calibration file, where a bad
    // level names --interval.
    if (width.refusal) throw CommandError{inputName(arguments.calibration), *width.refusal};
    return width.halfWidth;
}

}  // namespace

void runPredict(const PredictArguments& arguments, CommandStreams& streams) {
    if (arguments.horizon > 0) return runForecast(arguments, streams);
    refuseFileClashes({arguments.output}, {arguments.network, arguments.data, arguments.calibration});
    // Standard input can be read through only once. Without an interval the calibration is not
    // read, so its name does not matter then.
    if (arguments.interval && arguments.data == "-" && arguments.calibration == "-") {
        throw CommandError{"--calibration", "standard input cannot give both the data and the calibration",
                           usageStatus};
    }
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    const bool withInterval = arguments.interval.has_value();
    // The 0 is never printed: the bounds are written only when withInterval is set.
    const double halfWidth = withInterval ? intervalHalfWidth(arguments, stored, streams) : 0;
    const std::int32_t variables = stored.counts.variableCount;
    constexpr int lastColumn = std::numeric_limits<int>::max();
    // The count must stay below the largest int, which leaves room to number one more column. With
    // a 32-bit int only a count of 2147483647 is refused.
    if (arguments.xOnly && variables >= lastColumn) {
        throw CommandError{arguments.network, "has " + std::to_string(variables) +
                                                  " X variables, more than a data line can give (" +
                                                  std::to_string(lastColumn - 1) + ")"};
    }
    const std::optional<Lags> lags = stored.study ? stored.study->rows.lags : std::nullopt;
    if (lags && arguments.xOnly) {
        throw CommandError{"--x-only",
                           arguments.network +
                               " was built on a series: its inputs are past values, made from the Y "
                               "column, which --x-only leaves out",
                           usageStatus};
    }
    // For a lagged network these are the columns before lagging, so they must stay whole: the
    // narrowing below is for networks without lags.
    ColumnNames columns = columnsFor(stored);
    // A named network needs only the columns it reads: an unused one may be missing or have empty cells.
    const std::vector<int> used = usedVariables(*stored.root);
    if (!lags && !stored.names.empty()) {
        columns.x.clear();
        // Variables count from 1 and names from 0. With names A, B, C and used {1, 3}, the columns
        // asked for become A and C.
        for (const int variable : used) columns.x.push_back(stored.names.x[static_cast<std::size_t>(variable) - 1]);
    }
    // Build this after columns has its final content: needs points to it and loadData reads
    // through that pointer.
    const DataNeeds needs{arguments.xOnly ? YValues::absent : YValues::required, variables, &columns, !lags};
    const auto data = loadData(arguments.data, studiedSelection(arguments.selection, stored), needs, streams);
    // Matching names show that the file gave just the used columns, which must be spread to their
    // places in the network. Otherwise the table stays as read and the count check below judges
    // it.
    if (!lags && !stored.names.empty() && data->names.x == columns.x) widenToNetwork(*data, used, variables);
    if (lags) arrangeForNetwork(*data, arguments.data, stored);
    // Must follow widening and lagging, since both can change the number of X variables; the
    // evaluator then gets rows as wide as the network expects.
    checkVariableCount(*data, arguments.data, stored, arguments.network);
    // Rows of the table count from 1, the values from 0: the value of row 1 is values[0].
    const std::vector<double> values =
        BlockEvaluator(*stored.root).evaluate(tableRows(*data, {1, data->observationCount}));
    const std::string computedName = stored.names.empty() ? "computed" : "computed " + stored.names.y;
    const bool labelled = arguments.selection.id.has_value();
    std::vector<std::string> header{"observation", computedName};
    // The label goes second, right after the observation number. The fields of each row below are
    // inserted in the same order and must be kept in step with this header.
    if (labelled) header.insert(header.begin() + 1, *arguments.selection.id);
    if (withInterval) header.insert(header.end(), {"lower", "upper"});
    std::string text = arguments.format == TableFormat::csv ? csvRecord(header) : "";
    std::vector<int> nonFinite;
    for (int i = 1; i <= data->observationCount; ++i) {
        const auto row = static_cast<std::size_t>(i) - 1;
        const double value = values[row];
        if (!std::isfinite(value)) nonFinite.push_back(i);
        std::vector<std::string> fields{std::to_string(recordNumber(*data, i)), computedField(value, arguments.format)};
        if (labelled) fields.insert(fields.begin() + 1, data->rowLabels[row]);
        if (withInterval) {
            // With a half width of 1.5, a computed 10 gets the bounds 8.5 and 11.5.
            fields.push_back(computedField(value - halfWidth, arguments.format));
            fields.push_back(computedField(value + halfWidth, arguments.format));
        }
        if (arguments.format == TableFormat::csv) {
            text += csvRecord(fields);
        } else {
            // Starts at 1 to leave out the observation number, which only CSV carries. A labelled
            // row with an interval prints its label, value, lower and upper bound, separated by
            // spaces.
            for (std::size_t f = 1; f < fields.size(); ++f) text += fields[f] + (f + 1 < fields.size() ? " " : "\n");
        }
    }
    writeOutputFile(arguments.output, text, streams.out);
    streams.err << nonFiniteWarning(nonFinite);
}

}  // namespace morvale
