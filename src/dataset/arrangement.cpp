/*
 * Turns freshly read rows into the rows a build works on, in a fixed order: choices are checked
 * for conflicts, the raw data is fingerprinted, a series is lagged, and the split comes last, on
 * the lagged rows. arrangeRows records what it did in a RowStudy; arrangeAsStudied matches another
 * file against the recorded fingerprints and replays the same lags and split. Both change the
 * DataSet in place and carry record numbers and labels along with the rows. A refusal is thrown as
 * ArrangeError, and the data may by then be partly arranged.
 */
#include "dataset/arrangement.h"

#include <algorithm>

#include "dataset/rules.h"
#include "dataset/splits.h"
#include "dataset/work_bounds.h"

namespace morvale {

namespace {

std::string count(int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

std::optional<Lags> chosenLags(const RowChoices& choices, const DataSet& data) {
    // No lags at all is nullopt, not a Lags of zero depth: callers test the optional to decide
    // whether the rows are a series.
    if (choices.lags == 0 && choices.columnLags.empty()) return std::nullopt;
    try {
        return lagsOf(choices.lags, choices.columnLags, data.names, data.variableCount);
    } catch (const std::invalid_argument& error) {
        throw ArrangeError{"lag", error.what()};
    }
}

// Each row keeps its number in the file (its record where the reading kept
// them, else its place) and its label through lags and reorders:
// from[k] is the row that becomes row k + 1.
void renumber(DataSet& data, const std::vector<int>& from) {
    // The new lists are built apart because from may name a row in any order or leave some out;
    // writing in place would overwrite numbers still to be read.
    std::vector<int> numbers;
    std::vector<std::string> labels;
    for (const int row : from) {
        const auto at = static_cast<std::size_t>(row) - 1;
        numbers.push_back(recordNumber(data, row));
        if (!data.rowLabels.empty()) labels.push_back(data.rowLabels[at]);
    }
    data.recordNumbers = std::move(numbers);
    data.rowLabels = std::move(labels);
}

// The numbers follow everyRowOrder and the rows are moved by checkEveryRow. Both must describe the
// same order for the same count and every, or numbers and labels end up on the wrong rows.
void checkEveryRowNumbered(DataSet& data, int every) {
    renumber(data, everyRowOrder(data.observationCount, every));
    checkEveryRow(data, every);
}

// The order is worked out twice from the same count and seed, once for the numbers and once for
// the rows, so the shuffle must give the same result for equal arguments.
void shuffleRowsNumbered(DataSet& data, std::uint64_t seed) {
    renumber(data, shuffledRows(data.observationCount, seed));
    shuffleRows(data, seed);
}

// A series becomes rows of its past values, named after its columns (y when the Y has no name).
// A build's data must keep leastRows rows of past values, a file of rows to check or test one.
void lagRows(DataSet& data, const Lags& lags, const std::string& option, int leastRows = 1) {
    // An empty droppedRecords and a count of zero both pass; one dropped record is enough to
    // refuse.
    if (data.droppedRecords.value_or(0) > 0) {
        throw ArrangeError{option, count(*data.droppedRecords, " record was", " records were") +
                                       " dropped as incomplete, which would join the values on either side of each "
                                       "gap: fill the gaps, or cut the series at them"};
    }
    if (const Refusal refusal = lagsRefusal(lags, data.observationCount, data.variableCount, leastRows)) {
        throw ArrangeError{option, *refusal};
    }
    // Both counts are taken before the table is replaced below, since the times and the names are
    // worked out from the unlagged data.
    const int inputCount = data.variableCount, rows = data.observationCount;
    try {
        data.table() = laggedTable(data, lags);
    } catch (const std::invalid_argument& error) {
        throw ArrangeError{option, error.what()};
    }
    // With a deepest lag of 3 and 10 rows, times is 4 to 10: seven rows remain, and the first of
    // them keeps the number and label of row 4.
    std::vector<int> times;  // a row of past values stands for the last time it holds
    for (int t = lags.deepest() + 1; t <= rows; ++t) times.push_back(t);
    renumber(data, times);
    data.names = {data.names.y.empty() ? "y" : data.names.y, laggedNames(data.names, inputCount, lags)};
}

// The rows of a check or test file must have the X variables of the data's.
void requireWidthOf(const DataSet& rows, const DataSet& data, const char* option) {
    if (rows.variableCount == data.variableCount) return;
    throw ArrangeError{option, "has " + count(rows.variableCount, " X variable", " X variables") + ", the data " +
                                   std::to_string(data.variableCount)};
}

void checkSplitChoices(const RowChoices& choices, bool checkFile) {
    if (choices.every && checkFile) throw ArrangeError{"every", "every and check both choose the checking rows"};
    const char* chooser = checkFile ? "check" : "every";
    if ((choices.every || checkFile) && choices.training) {
        throw ArrangeError{"training", std::string(chooser) + " chooses the training rows itself"};
    }
    if ((choices.every || checkFile) && choices.shuffle) {
        throw ArrangeError{"shuffle", std::string(chooser) +
                                          " keeps the rows in the file's order: a shuffle would "
                                          "change nothing"};
    }
    // With every at 1 each row would be a checking row and none would train.
    if (choices.every && *choices.every < 2) {
        throw ArrangeError{"every", "must be 2 or more, not " + std::to_string(*choices.every)};
    }
}

// The order of the tests settles nothing by itself: checkSplitChoices has already refused a check
// file or every combined with another way of splitting.
SplitKind splitOf(const RowChoices& choices, bool checkFile) {
    if (checkFile) return SplitKind::checkFile;
    if (choices.every) return SplitKind::every;
    return choices.shuffle ? SplitKind::shuffle : SplitKind::first;
}

// The table a build works on, bounded before a split copies it; the checking
// file's rows are the only ones a split adds.
void requireBuildSize(int rows, int inputs, const char* option) {
    if (const Refusal refusal = buildSizeRefusal(rows, inputs)) throw ArrangeError{option, *refusal};
}

// For splits where the training count is a result, not a choice, so the message tells what the
// split leaves. A count the user gave goes through requireTrainingCount, which states the allowed
// range instead.
void requireTrainingRows(const DataTable& data, const char* option) {
    if (trainingSizes(data.observationCount).contains(data.trainingCount)) return;
    throw ArrangeError{option, "leaves " + std::to_string(data.trainingCount) + " of " +
                                   std::to_string(data.observationCount) + " rows to train: at least " +
                                   std::to_string(minimumTrainingCount) + " must, and one must check"};
}

}  // namespace

// Tested on the rows as read. Lags use up rows, so arrangeRows passes the same minimum to lagRows,
// which applies it again to what is left.
void requireBuildableRows(int observations) {
    if (observations >= minimumObservations) return;
    throw ArrangeError{"", "has " + count(observations, " observation", " observations") + "; a build needs at least " +
                               std::to_string(minimumObservations) + " (" + std::to_string(minimumTrainingCount) +
                               " to train and one to check)"};
}

void requireNodeInputs(int variables) {
    if (variables >= 2) return;
    throw ArrangeError{"", "has " + count(variables, " X variable", " X variables") +
                               ": a node takes two inputs, so a network needs at least 2"};
}

void requireTrainingCount(int training, int observations, const std::string& option) {
    const TrainingSizes sizes = trainingSizes(observations);
    if (sizes.contains(training)) return;
    throw ArrangeError{
        option, "Value must be between " + std::to_string(sizes.least) + " and " + std::to_string(sizes.most) + "!"};
}

RowStudy arrangeRows(DataSet& data, const RowChoices& choices, const DataSet* checking, DataSet* test) {
    checkSplitChoices(choices, checking != nullptr);
    requireBuildableRows(data.observationCount);
    RowStudy study;
    // The names are copied before lagRows replaces them with lagged ones, as a later file is read
    // by its original columns.
    study.columns = data.names;
    study.yColumn = data.yColumn;
    study.dropIncomplete = data.droppedRecords.has_value();
    // Fingerprints are taken before the lags here and in arrangeAsStudied; taking one of them
    // later would stop a build's own file from being recognised.
    study.data = fingerprintOf(data);
    study.lags = chosenLags(choices, data);
    const char* lagOption = choices.columnLags.empty() ? "lags" : "lag";
    if (study.lags) lagRows(data, *study.lags, lagOption, minimumObservations);
    // The test rows are lagged in the caller's own object, and one row of past values is enough
    // for them.
    if (test) {
        study.testData = fingerprintOf(*test);
        if (study.lags) lagRows(*test, *study.lags, lagOption);
        requireWidthOf(*test, data, "test");
        study.testCount = test->observationCount;
    }
    requireBuildSize(data.observationCount, data.variableCount, "");
    study.split = splitOf(choices, checking != nullptr);
    switch (study.split) {
    case SplitKind::checkFile: {
        study.checkData = fingerprintOf(*checking);
        // checking is const and lagRows works in place, so the lags go to a copy.
        DataSet checkingRows = *checking;
        if (study.lags) lagRows(checkingRows, *study.lags, lagOption);
        requireWidthOf(checkingRows, data, "check");
        // The joint size is tested before the rows are appended, so a table beyond the bound is
        // never put together.
        requireBuildSize(data.observationCount + checkingRows.observationCount, data.variableCount, "check");
        appendCheckingRows(data, checkingRows);
        requireTrainingRows(data, "check");
        break;
    }
    case SplitKind::every:
        study.every = *choices.every;
        checkEveryRowNumbered(data, study.every);
        requireTrainingRows(data, "every");
        break;
    case SplitKind::first:
    case SplitKind::shuffle:
        // The default is worked out from the rows left after the lags, and a given count is held
        // to that same number.
        data.trainingCount = choices.training.value_or(defaultTrainingCount(data.observationCount));
        requireTrainingCount(data.trainingCount, data.observationCount, "training");
        if (study.split == SplitKind::shuffle) {
            // The seed is recorded for a shuffle only; for other splits shuffleSeed stays 0.
            study.shuffleSeed = choices.seed;
            shuffleRowsNumbered(data, choices.seed);
        }
        break;
    }
    data.saved.trainingCount = data.trainingCount;
    study.trainingCount = data.trainingCount;
    study.checkingCount = data.observationCount - data.trainingCount;
    return study;
}

// Expects rows as read, neither lagged nor split, because the fingerprint is compared first. The
// matches are tried in order, so a file that served both as build data and as test data counts as
// the build.
RowSource arrangeAsStudied(DataSet& data, const RowStudy& study) {
    const DataFingerprint fingerprint = fingerprintOf(data);
    const RowSource source = fingerprint == study.data        ? RowSource::build
                             : fingerprint == study.checkData ? RowSource::checkFile
                             : fingerprint == study.testData  ? RowSource::testFile
                                                              : RowSource::other;
    if (study.lags) lagRows(data, *study.lags, "lags");
    switch (source) {
    case RowSource::build:
        if (study.split == SplitKind::every) {
            checkEveryRowNumbered(data, study.every);
        } else {
            // For a first or shuffle split the recorded count is set again; the shuffle then puts
            // the same rows in front because count and seed are the same.
            data.trainingCount = std::min(study.trainingCount, data.observationCount);
            if (study.split == SplitKind::shuffle) shuffleRowsNumbered(data, study.shuffleSeed);
        }
        break;
    // Rows that checked or tested the build took no part in training, so none is marked as
    // training.
    case RowSource::checkFile: data.trainingCount = 0; break;
    case RowSource::testFile: data.trainingCount = 0; break;
    // With 20 training rows in the study, an unknown file of 50 rows gets 20 and one of 12 gets
    // 12, so the count never exceeds the rows.
    case RowSource::other: data.trainingCount = std::min(study.trainingCount, data.observationCount); break;
    }
    return source;
}

}  // namespace morvale
