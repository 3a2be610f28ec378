/*
 * Loads a data file for a stored network and arranges its rows as the build did, so that the fit
 * can be measured on them. The network comes first, as its study tells how to read the file; then
 * follow the arrangement, the check of the variable count and the training size. The RowSource
 * found on the way tells whether the rows are the build's own, its check or test file, or others,
 * and decides how labelledFit and rowsNote describe them.
 */
#include "cli/network_data.h"

#include <algorithm>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/rules.h"
#include "netfile/network_json.h"

namespace morvale {

namespace {

std::string splitText(const RowStudy& rows) {
    switch (rows.split) {
    case SplitKind::every: {
        // With every = 4 this gives "rows 4, 8, 12, ... check".
        const auto row = [&](int k) { return std::to_string(k * rows.every) + ", "; };
        return "rows " + row(1) + row(2) + row(3) + "... check";
    }
    case SplitKind::shuffle:
        return "shuffled by seed " + std::to_string(rows.shuffleSeed) + ", the first " +
               std::to_string(rows.trainingCount) + " train";
    case SplitKind::checkFile: return "all train; its checking rows came from a check file";
    case SplitKind::first: break;
    }
    return "the first " + std::to_string(rows.trainingCount) + " train";
}

}  // namespace

DataArguments studiedSelection(const DataArguments& selection, const StoredNetwork& network) {
    DataArguments studied = selection;
    // A study without column names can tell the Y only by its position. That position is used
    // unless the user gave --y, which wins.
    const bool positional = network.study && network.study->rows.columns.empty() && network.study->rows.yColumn > 0;
    if (positional && !studied.y) studied.y = std::to_string(network.study->rows.yColumn);
    return studied;
}

void checkVariableCount(const DataSet& data, const std::string& dataPath, const StoredNetwork& network,
                        const std::string& networkPath) {
    if (data.variableCount == network.counts.variableCount) return;
    throw CommandError{inputName(dataPath), "has " + std::to_string(data.variableCount) + " X variables, the network " +
                                                networkPath + " has " + std::to_string(network.counts.variableCount)};
}

ColumnNames columnsFor(const StoredNetwork& network) {
    // A study's columns are used even when it has none; studiedSelection then supplies the
    // position of the Y. The network's own names serve only where there is no study.
    return network.study ? network.study->rows.columns : network.names;
}

std::optional<RowSource> arrangeForNetwork(DataSet& data, const std::string& dataPath, const StoredNetwork& network) {
    if (!network.study) {
        // With no study the split is just a count, held to the rows there are: a count of 80 on 50
        // rows makes all 50 training rows.
        data.trainingCount = std::min(network.counts.trainingCount, data.observationCount);
        return std::nullopt;
    }
    try {
        return arrangeAsStudied(data, network.study->rows);
    } catch (const ArrangeError& error) {
        throw CommandError{inputName(dataPath),
                           "cannot be arranged as the network's rows were: " + std::string(error.what())};
    }
}

namespace {

struct ArrangedData {
    std::unique_ptr<DataSet> data;
    std::optional<RowSource> source;
};

ArrangedData arrangedData(const StoredNetwork& network, const NetworkDataArguments& arguments,
                          CommandStreams& streams) {
    const ColumnNames columns = columnsFor(network);
    // needs keeps only a pointer to columns, so columns has to be a local that outlives the call
    // of loadData.
    const DataNeeds needs{YValues::required, 0, &columns};
    ArrangedData arranged{loadData(arguments.data, studiedSelection(arguments.selection, network), needs, streams),
                          std::nullopt};
    arranged.source = arrangeForNetwork(*arranged.data, arguments.data, network);
    // Comes after the arrangement, because making a series into rows of past values changes the
    // number of X variables.
    checkVariableCount(*arranged.data, arguments.data, network, arguments.network);
    // Comes last, so that --training replaces the count the arrangement has set.
    if (arguments.training) applyTrainingSize(*arranged.data, *arguments.training);
    return arranged;
}

}  // namespace

std::unique_ptr<DataSet> loadDataForNetwork(const StoredNetwork& network, const NetworkDataArguments& arguments,
                                            CommandStreams& streams) {
    return std::move(arrangedData(network, arguments, streams).data);
}

NetworkAndData loadNetworkAndData(const NetworkDataArguments& arguments, CommandStreams& streams) {
    NetworkAndData loaded{loadNetwork(arguments.network, streams.in), nullptr, std::nullopt};
    ArrangedData arranged = arrangedData(loaded.network, arguments, streams);
    loaded.data = std::move(arranged.data);
    loaded.source = arranged.source;
    return loaded;
}

FitSummary labelledFit(const NetworkAndData& loaded) {
    FitSummary fit = summarizeFit(*loaded.data, *loaded.network.root);
    // Rows of the build's test file have their figures under checking; the swap moves them to
    // test. Without a study source is empty, the comparison is false and nothing moves.
    if (loaded.source == RowSource::testFile) std::swap(fit.test, fit.checking);
    return fit;
}

// Gives up to three lines, each with its line end, or nothing for a network without a study.
std::string rowsNote(const NetworkAndData& loaded, bool trainingGiven) {
    if (!loaded.network.study) return "";
    const Study& study = *loaded.network.study;
    std::string note;
    // source has a value here because arrangeForNetwork sets one whenever there is a study, or
    // throws. Code that fills a NetworkAndData in another way must keep the two together.
    switch (*loaded.source) {
    case RowSource::build: note = "rows: the build's own, split as in the build (" + splitText(study.rows) + ")"; break;
    case RowSource::checkFile: note = "rows: the build's check file, every row checking"; break;
    case RowSource::testFile: note = "rows: the build's test file, kept from the build"; break;
    case RowSource::other:
        note = "rows: not the build's data; the first " + std::to_string(loaded.data->trainingCount) +
               " are taken as training (the build's training count, or every row when there are fewer)";
        break;
    }
    if (trainingGiven)
        note += "; --training sets the training rows to the first " + std::to_string(loaded.data->trainingCount);
    note += "\n";
    // Only the build's own rows need this warning: their split shows checking rows, yet the nodes
    // were fitted on those too, so their error is not a held-out one.
    if (study.fittedOnAllRows() && loaded.source == RowSource::build) {
        note += "the nodes were fitted on all rows, in-sample (" + study.fittedOnAllRowsBy() +
                "): the checking rows were not held out\n";
        // With k-fold selection the cross-validated error still is a held-out figure, so it is
        // given where the study stored it.
        if (study.criterion == "kfold" && study.selectionError) {
            note += "held out: the " + std::to_string(study.folds) + "-fold cross-validated relative error is " +
                    jsonNumber(*study.selectionError) + "\n";
        }
    }
    return note;
}

}  // namespace morvale
