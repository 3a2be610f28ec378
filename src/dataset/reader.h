// The data file reader: one observation per line, numbers separated by
// blanks, read once under a selection of rows, X columns and the Y column.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <optional>
#include <string_view>

#include "dataset/data_set.h"
#include "dataset/rules.h"
#include "dataset/text_chunks.h"

namespace morvale {

// firstRow or firstColumn when no range was chosen: every line, or every
// value of a line, is read. The range rules take no range that starts here.
constexpr int noRangeChosen = -99;
static_assert(noRangeChosen < firstPosition);

struct DataSelection {
    int firstRow = noRangeChosen;
    int lastRow = maxObservations;
    int firstColumn = noRangeChosen;
    int lastColumn = maxVariables;
    int yColumn = 1;
};

// The most observations and X values of a line a read stores: the
// interactive program's tables by default. Beyond them a read stops with
// tooManyObservations or tooManyVariables.
struct ReadLimits {
    int observations = maxObservations;
    int variables = maxVariables;
};
constexpr ReadLimits noReadLimits{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

enum class ReadStatus : std::uint8_t {
    ok,
    illegalNumber,
    tooFewVariables,
    tooFewObservations,
    tooManyVariables,
    tooManyObservations,
    emptyFile,
};

// How many lines something happened to, and the first of them (0: none).
struct LineNote {
    int count = 0;
    int firstLine = 0;
    void add(int line) {
        if (count++ == 0) firstLine = line;
    }
    bool operator==(const LineNote&) const = default;
};

struct DataReadResult {
    ReadStatus status = ReadStatus::ok;
    int errorLine = 0;    // illegalNumber: its line; tooFewObservations: observations stored
    int errorColumn = 0;  // illegalNumber: its position; tooFewVariables: X values found
    int rowsRead = 0;
    int variablesRead = 0;  // X values on the last line read
    // The first observation whose line ended before its Y column (0: none), and that column.
    int yMissingLine = 0;
    int yMissingColumn = 0;
    bool numberOutOfRange = false;  // illegalNumber: a well-formed number the Real6 range cannot hold
    // Lines read otherwise than they look, numbered as the file's lines (the
    // format's rules; a front end may warn of them). With all columns taken,
    // a line of fewer X values than the last one is filled with zeros and a
    // line of more has the rest dropped.
    LineNote joinedLines;  // ended in a blank: the next line's values were read as this one's
    LineNote shortLines;
    LineNote longLines;
    bool operator==(const DataReadResult&) const = default;
};

// One run of characters of a data file as a number: sign, digits with an
// optional point, optional exponent of -63..63, within the Real6 range.
// A lone "." is 0.
std::optional<double> parseDataNumber(std::string_view run);

// Reads the text from its current position into x and y of data, which it
// empties first and grows as the observations need, up to limits. Ctrl-Z
// ends the text; CR, LF and CR LF each end a line. Changes nothing else of data.
// onProgress is called after every 1024 characters, so that a long read can
// keep the screen up to date.
DataReadResult readObservations(std::istream& text, const DataSelection& selection, const ReadLimits& limits,
                                DataSet& data, const std::function<void()>& onProgress = {});

// The same reading of a whole text in memory, in pieces on up to threads
// threads where every line is an observation and no bound of observations
// is set: the result and the values are exactly those of one thread. A
// piece is at least leastPiece characters long.
DataReadResult readObservations(std::string_view text, const DataSelection& selection, const ReadLimits& limits,
                                DataSet& data, int threads, std::size_t leastPiece = leastPieceLength);

}  // namespace morvale
