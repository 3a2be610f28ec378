/*
 * Loads and arranges the rows a network is built from, and sums up its fit on them. The request
 * and the choices of the command line are merged into one RowChoices, the checking and test files
 * are loaded, and the data set's own arrangeRows does the ordering. Its ArrangeError is turned
 * into a message about the file or option the user typed.
 */
#include "cli/model_options.h"

#include <algorithm>
#include <charconv>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/arrangement.h"

namespace morvale {

namespace {

constexpr int mostLags = 1000;

// --lag COLUMN=K, the column's name to the last "=".
ColumnLag columnLag(const std::string& text) {
    const std::size_t equals = text.rfind('=');
    // Stays or becomes -1 where no whole number follows the "=", which the check below refuses.
    // "a=b=3" gives column "a=b" with 3 values; "a=3x" is refused for the text left after the 3.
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

RowChoices rowChoices(const BuildRequest& request, const ModelArguments& model) {
    RowChoices choices{request.training, request.every, request.shuffle, request.seed, model.lags, {}};
    for (const std::string& text : model.columnLags) choices.columnLags.push_back(columnLag(text));
    return choices;
}

// Checking rows that are the training rows themselves would select nothing.
void refuseDataFileAsCheck(const std::string& check, const std::string& dataPath) {
    if (check.empty() || check != dataPath) return;
    throw CommandError{"--check", check + " is the data file itself: every row would both train and check",
                       usageStatus};
}

CommandError commandError(const ArrangeError& error, const std::string& dataPath, const ModelArguments& model) {
    // Without an option the error is about the data file. Those about check and test name the file
    // given there; others name the option as typed, a_b becoming --a-b.
    if (error.option.empty()) return {inputName(dataPath), error.what()};
    if (error.option == "check") return {inputName(model.check), error.what()};
    if (error.option == "test") return {inputName(model.test), error.what()};
    std::string option = "--" + error.option;
    std::replace(option.begin(), option.end(), '_', '-');
    return {option, error.what(), usageStatus};
}

}  // namespace

ArrangedRows arrangeRows(DataSet& data, const std::string& dataPath, const BuildRequest& request,
                         const ModelArguments& model, const DataArguments& options, CommandStreams& streams) {
    refuseDataFileAsCheck(model.check, dataPath);
    const RowChoices choices = rowChoices(request, model);
    // Needed for the arrangement only and freed on return, so data must keep no pointer into it.
    // The test rows are returned instead, as summarize measures them later.
    const auto checking = model.check.empty() ? nullptr : loadData(model.check, options, {}, streams);
    ArrangedRows arranged{{}, model.test.empty() ? nullptr : loadData(model.test, options, {}, streams)};
    try {
        arranged.study = arrangeRows(data, choices, checking.get(), arranged.test.get());
    } catch (const ArrangeError& error) {
        throw commandError(error, dataPath, model);
    }
    return arranged;
}

FitSummary summarize(const DataTable& data, const DataTable* test, const NetworkNode& root) {
    FitSummary summary = summarizeFit(data, root);
    // Rows count from 1 here, so the range takes in all test rows.
    if (test) summary.test = measureFit(*test, root, {1, test->observationCount});
    return summary;
}

}  // namespace morvale
