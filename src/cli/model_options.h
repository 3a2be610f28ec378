// The rows of `morvale build`: those that train, check and test, and a time
// series as rows of past values, arranged by the model's pipeline.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_summary.h"
#include "cli/command_line.h"
#include "cli/data_input.h"
#include "netfile/study.h"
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

struct ArrangedRows {
    RowStudy study;
    std::unique_ptr<DataSet> test;  // none without --test
};

// The data set read from dataPath arranged as the request and the choices
// say; the files of --check and --test are read with the data's options.
// CommandError for choices the pipeline does not take, naming the option,
// or the file at fault.
ArrangedRows arrangeRows(DataSet& data, const std::string& dataPath, const BuildRequest& request,
                         const ModelArguments& model, const DataArguments& options, CommandStreams& streams);

// The fit of the network on the data's training and checking rows and on the test rows.
FitSummary summarize(const DataTable& data, const DataTable* test, const NetworkNode& root);

}  // namespace morvale
