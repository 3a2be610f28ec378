#include "cli/model_options.h"

#include <algorithm>
#include <charconv>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/lags.h"
#include "dataset/splits.h"
#include "dataset/work_bounds.h"

namespace morvale {

namespace {

constexpr int mostLags = 1000;

// --lag COLUMN=K, the column's name to the last "=".
ColumnLag columnLag(const std::string& text) {
    const std::size_t equals = text.rfind('=');
    int count = -1;
    if (equals != std::string::npos) {
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(text.data() + equals + 1, last, count);
        if (error != std::errc{} || end != last) count = -1;
    }
    if (equals == std::string::npos || equals == 0 || count < 0 || count > mostLags) {
        throw CommandError{"--lag", "\"" + text + "\" is not COLUMN=K with K from 0 to " + std::to_string(mostLags),
                           usageStatus};
    }
    return {text.substr(0, equals), count};
}

// A series becomes rows of its past values, in place, and its names those of the past values.
void lagRows(DataSet& data, const ModelArguments& model, int leastRows) {
    if (model.lags == 0 && model.columnLags.empty()) return;
    std::vector<ColumnLag> columnLags;
    for (const std::string& text : model.columnLags) columnLags.push_back(columnLag(text));
    const int inputCount = data.variableCount;
    Lags lags;
    try {
        lags = lagsOf(model.lags, columnLags, data.names, inputCount);
    } catch (const std::invalid_argument& error) {
        throw CommandError{"--lag", error.what(), usageStatus};
    }
    if (const Refusal refusal = lagsRefusal(lags, data.observationCount, inputCount, leastRows)) {
        throw CommandError{model.columnLags.empty() ? "--lags" : "--lag", *refusal, usageStatus};
    }
    try {
        data.table() = laggedTable(data, lags);
    } catch (const std::invalid_argument& error) {
        throw CommandError{model.columnLags.empty() ? "--lags" : "--lag", error.what(), usageStatus};
    }
    if (!data.names.empty()) data.names.x = laggedNames(data.names.x, inputCount, lags);
}

// Rows of a --check or --test file must have the X variables of the data's.
void refuseOtherWidth(const std::string& path, const DataSet& rows, int variableCount) {
    if (rows.variableCount == variableCount) return;
    throw CommandError{inputName(path), "has " + std::to_string(rows.variableCount) + " X variables, the data " +
                                            std::to_string(variableCount)};
}

std::unique_ptr<DataSet> loadLagged(const std::string& path, const ModelArguments& model, const DataArguments& options,
                                    CommandStreams& streams) {
    auto data = loadData(path, options, {}, streams);
    lagRows(*data, model, 1);
    return data;
}

}  // namespace

void arrangeRows(DataSet& data, const BuildRequest& request, const ModelArguments& model, const DataArguments& options,
                 CommandStreams& streams) {
    const int splits = request.every.has_value() + !model.check.empty();
    if (splits > 1) throw CommandError{"--every", "--every and --check both choose the checking rows", usageStatus};
    if (splits > 0 && request.training) {
        throw CommandError{"--training", "--every and --check choose the training rows themselves", usageStatus};
    }
    lagRows(data, model, minimumObservations);
    if (!model.check.empty()) {
        const auto checking = loadLagged(model.check, model, options, streams);
        refuseOtherWidth(model.check, *checking, data.variableCount);
        appendCheckingRows(data, *checking);
    } else if (request.every) {
        checkEveryRow(data, *request.every);
    } else {
        applyTrainingSize(data, std::to_string(request.training.value_or(defaultTrainingCount(data.observationCount))));
        if (request.shuffle) shuffleRows(data, request.seed);
    }
    if (!trainingSizes(data.observationCount).contains(data.trainingCount)) {
        throw CommandError{"--every",
                           "leaves " + std::to_string(data.trainingCount) + " of " +
                               std::to_string(data.observationCount) +
                               " rows to train: at least 6 must, and one must check",
                           usageStatus};
    }
}

std::unique_ptr<DataSet> testRows(const ModelArguments& model, const DataArguments& options, int variableCount,
                                  CommandStreams& streams) {
    if (model.test.empty()) return nullptr;
    auto test = loadLagged(model.test, model, options, streams);
    refuseOtherWidth(model.test, *test, variableCount);
    return test;
}

FitSummary summarize(const DataTable& data, const DataTable* test, const NetworkNode& root) {
    FitSummary summary = summarizeFit(data, root);
    if (test) summary.test = measureFit(*test, root, {1, test->observationCount});
    return summary;
}

}  // namespace morvale
