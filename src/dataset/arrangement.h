// The rows of a build, arranged once for every front end: the data read
// with its columns chosen becomes, when it is a series, rows of its past
// values, and is then split into the rows that train and those that check
// (the first N, every k-th, a shuffle by seed, or a file of checking rows).
// Each rule of the arrangement is here alone; a choice it does not take is
// an ArrangeError naming the option as the option table does ("every").
// What was done is kept as a RowStudy, which arranges other rows alike.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dataset/data_set.h"
#include "dataset/fingerprint.h"
#include "dataset/lags.h"

namespace morvale {

// option is empty where the data itself is at fault.
struct ArrangeError : std::invalid_argument {
    ArrangeError(std::string option, const std::string& message)
        : std::invalid_argument(message), option(std::move(option)) {}
    std::string option;
};

enum class SplitKind : std::uint8_t { first, every, shuffle, checkFile };

struct RowChoices {
    std::optional<int> training = std::nullopt;  // the first N train; two thirds when none
    std::optional<int> every = std::nullopt;     // every k-th row checks
    bool shuffle = false;
    std::uint64_t seed = 1;
    int lags = 0;                            // past values of every column
    std::vector<ColumnLag> columnLags = {};  // a column's own number of past values
};

struct RowStudy {
    ColumnNames columns;  // the data's Y and X columns before any lags; empty without names
    int yColumn = 0;      // the Y's column in the file, 0 when not known
    bool dropIncomplete = false;
    std::optional<Lags> lags;  // the rows are a series
    SplitKind split = SplitKind::first;
    int every = 0;
    std::uint64_t shuffleSeed = 0;
    int trainingCount = 0, checkingCount = 0, testCount = 0;
    DataFingerprint data, checkData, testData;  // before the lags; empty for a file not given
};

// The observations a data set needs before any lags or split.
void requireBuildableRows(int observations);

// A node fits two inputs, so the layers need two X variables at least.
void requireNodeInputs(int variables);

// training of observations rows, refused as the menus refuse it.
void requireTrainingCount(int training, int observations, const std::string& option);

// The rows of data arranged for a build, with the checking file's rows after
// them and test arranged alike; the training count set.
RowStudy arrangeRows(DataSet& data, const RowChoices& choices, const DataSet* checking = nullptr,
                     DataSet* test = nullptr);

// Which rows of a build another file holds.
enum class RowSource : std::uint8_t { build, checkFile, testFile, other };

// The rows of data, read by the columns of study, arranged as the build's
// when they are the build's (lagged alike, the same sets), else lagged alike
// with the first rows training, as many as the build's.
RowSource arrangeAsStudied(DataSet& data, const RowStudy& study);

}  // namespace morvale
