// The choices `morvale build` offers beyond the menus: the node form, the
// criterion and carrying of nodes, the rows that train, check and test, a
// time series as rows of past values, the block size of the sums, and the
// search of linear models over subsets in place of the layers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_summary.h"
#include "cli/command_line.h"
#include "cli/data_input.h"
#include "network/layers.h"

namespace morvale {

enum class Algorithm : std::uint8_t { layers, subsets };

struct ModelArguments {
    NodeForm node = NodeForm::quadratic;
    Criterion criterion = Criterion::checking;
    int folds = 5;
    std::uint64_t seed = 1;
    bool carryAll = false;
    bool shuffle = false;
    int every = 0;                        // every k-th row checks; 0: the leading rows train
    std::string check;                    // a file of the checking rows
    std::string test;                     // a file of rows kept apart, measured only
    int lags = 0;                         // the rows are a series: past values become the X variables
    std::vector<std::string> columnLags;  // COLUMN=K: a column's own number of past values
    Algorithm algorithm = Algorithm::layers;
    int subsetSize = 20;  // subsets: the most variables of a model
    int blockRows = defaultBlockRows;
};

// The data set's rows as the choices order them: a series made rows of past
// values, a checking file appended, then shuffled or every k-th row moved to
// the end. training is --training when given; the training count is set.
// The files of --check and --test are read with the data's options.
// CommandError for choices that contradict each other.
void arrangeRows(DataSet& data, const ModelArguments& model, const std::optional<std::string>& training,
                 const DataArguments& options, CommandStreams& streams);

// The rows of --test, arranged as the data set's (lagged the same way); none without --test.
// The rows of --test, none without it; CommandError when they have other X variables than variableCount.
std::unique_ptr<DataSet> testRows(const ModelArguments& model, const DataArguments& options, int variableCount,
                                  CommandStreams& streams);

Selection selectionOf(const ModelArguments& model);

// The form, criterion, carrying and block size set in pool.
void applyModelChoices(CandidatePool& pool, const ModelArguments& model);

// The fit of the network on the data's training and checking rows and on the test rows.
FitSummary summarize(const DataTable& data, const DataTable* test, const NetworkNode& root);

}  // namespace morvale
