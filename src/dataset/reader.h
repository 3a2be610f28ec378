// The data file reader: one observation per line, numbers separated by
// blanks, read once under a selection of rows, X columns and the Y column.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string_view>

#include "dataset/data_set.h"

namespace morvale {

constexpr std::int16_t selectAll = -99;  // all lines, or all values of a line

struct DataSelection {
    std::int16_t firstRow = selectAll;
    std::int16_t lastRow = maxObservations;
    std::int16_t firstColumn = selectAll;
    std::int16_t lastColumn = maxVariables;
    std::int16_t yColumn = 1;
};

enum class ReadStatus : std::uint8_t {
    ok,
    illegalNumber,
    tooFewVariables,
    tooFewObservations,
    tooManyVariables,
    tooManyObservations,
    emptyFile,
};

struct DataReadResult {
    ReadStatus status = ReadStatus::ok;
    std::int16_t errorLine = 0;    // illegalNumber: its line; tooFewObservations: observations stored
    std::int16_t errorColumn = 0;  // illegalNumber: its position; tooFewVariables: X values found
    std::int16_t rowsRead = 0;
    std::int16_t variablesRead = 0;  // X values on the last line read
    // The first observation whose line ended before its Y column (0: none), and that column.
    std::int16_t yMissingLine = 0;
    std::int16_t yMissingColumn = 0;
};

// One run of characters of a data file as a number: sign, digits with an
// optional point, optional exponent of -63..63, within the Real6 range.
// A lone "." is 0.
std::optional<double> parseDataNumber(std::string_view run);

// Reads the text from its current position into x and y of data, which it
// empties first. Ctrl-Z ends the text; CR, LF and CR LF each end a line.
// Changes nothing else of data.
// onProgress is called after every 1024 characters, so that a long read can
// keep the screen up to date.
DataReadResult readObservations(std::istream& text, const DataSelection& selection, DataSet& data,
                                const std::function<void()>& onProgress = {});

}  // namespace morvale
