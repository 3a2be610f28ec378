// The rows of `morvale build`: those that train, check and test, and a time
// series as rows of past values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_summary.h"
#include "cli/command_line.h"
#include "cli/data_input.h"
#include "network/layers.h"
#include "request/build_request.h"

namespace morvale {

// The choices of the rows that only the command line offers: files and series.
struct ModelArguments {
    std::string check;                    // a file of the checking rows
    std::string test;                     // a file of rows kept apart, measured only
    int lags = 0;                         // the rows are a series: past values become the X variables
    std::vector<std::string> columnLags;  // COLUMN=K: a column's own number of past values
};

// The data set's rows as the choices order them: a series made rows of past
// values, a checking file appended, then shuffled or every k-th row moved to
// the end, as the request says; the training count is set.
// The files of --check and --test are read with the data's options.
// CommandError for choices that contradict each other.
void arrangeRows(DataSet& data, const BuildRequest& request, const ModelArguments& model, const DataArguments& options,
                 CommandStreams& streams);

// The rows of --test, arranged as the data set's (lagged the same way); none without --test.
// The rows of --test, none without it; CommandError when they have other X variables than variableCount.
std::unique_ptr<DataSet> testRows(const ModelArguments& model, const DataArguments& options, int variableCount,
                                  CommandStreams& streams);

// The fit of the network on the data's training and checking rows and on the test rows.
FitSummary summarize(const DataTable& data, const DataTable* test, const NetworkNode& root);

}  // namespace morvale
