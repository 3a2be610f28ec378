// A network and a data file to run it on, for the commands that compare the
// two: the X variables must match and the data gets its training set, the
// build's own sets where the network keeps how it was made and the rows are
// the build's.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "analysis/fit_summary.h"
#include "cli/data_input.h"
#include "cli/network_input.h"

namespace morvale {

// CommandError naming the data file when it holds another number of X variables.
void checkVariableCount(const DataSet& data, const std::string& dataPath, const StoredNetwork& network,
                        const std::string& networkPath);

struct NetworkAndData {
    StoredNetwork network;
    std::unique_ptr<DataSet> data;
    std::optional<RowSource> source;  // none when the network keeps no study
};

struct NetworkDataArguments {
    std::string network;
    std::string data;
    DataArguments selection;
    std::optional<std::string> training;  // the network's own training size when none
};

// The data of arguments for network, read already from arguments.network.
std::unique_ptr<DataSet> loadDataForNetwork(const StoredNetwork& network, const NetworkDataArguments& arguments,
                                            CommandStreams& streams);

NetworkAndData loadNetworkAndData(const NetworkDataArguments& arguments, CommandStreams& streams);

// The columns a file is read by for the network: those of its study, before
// any lags, or else its own names.
ColumnNames columnsFor(const StoredNetwork& network);

// The read options, with the Y's position of a study without names where --y gives none.
DataArguments studiedSelection(const DataArguments& selection, const StoredNetwork& network);

// The data, read by the network's columns, arranged as the study says (lagged
// alike); CommandError naming the data file when it cannot be.
std::optional<RowSource> arrangeForNetwork(DataSet& data, const std::string& dataPath, const StoredNetwork& network);

// The sets as the summary names them: the test file's rows as test, rows of
// a build fitted on every row as in-sample.
FitSummary labelledFit(const NetworkAndData& loaded);

// A line saying whose rows were measured and how they were split; empty
// for a network that keeps no study.
std::string rowsNote(const NetworkAndData& loaded, bool trainingGiven);

}  // namespace morvale
