// A data file named on the command line: the program's own format, read by
// its reader under the selection of the Read Options dialog, or CSV and TSV
// with columns chosen by name or position.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "dataset/data_set.h"
#include "dataset/reader.h"

namespace morvale {

struct DataArguments {
    std::string rows = "all";              // or A:B
    std::string columns = "all";           // or A:B
    std::optional<std::string> y;          // a position; in CSV a column's name too (position 1 when none)
    std::optional<std::string> x;          // CSV: names, positions and ranges
    std::optional<std::string> delimiter;  // makes any file CSV
    bool noHeader = false;
    bool dropIncomplete = false;
    std::optional<std::string> id;  // CSV: a column whose text each row carries to the output
    bool strict = false;            // lines of the program's format read otherwise than they look are errors
};

// CommandError naming option when text is not a whole number.
void requireWholeNumber(const std::string& option, const std::string& text);

// --training: a whole number the data set's training sizes take, else a CommandError.
void applyTrainingSize(DataSet& data, const std::string& text);

// Whether the lines carry a Y value at all; where they should, a line that
// ends before it is an error, as a script must not go on with Y = 0.
enum class YValues : std::uint8_t { required, absent };

// What the command asks of the file beyond the options.
struct DataNeeds {
    YValues yValues = YValues::required;
    // With YValues::absent, a line of the program's format holds this many
    // X values, fewer than the most positions.
    std::int32_t xOnlyVariables = 0;
    // The columns of the network the data is for: a CSV file with a header
    // gives its X columns, and its Y unless --y says otherwise, by these
    // names. A network without names needs --y with CSV.
    const ColumnNames* network = nullptr;
    // Read by the network's names, the Y is left out: only its X are needed.
    bool yUnused = false;
};

// The observations of path with their counts (the training count 0) and
// the names of their columns; a file that does not match the options is a
// CommandError naming it. A CSV record skipped by --drop-incomplete is
// counted on standard error; lines of the program's format read otherwise
// than they look (joined, filled with zeros, cut) are warnings there.
std::unique_ptr<DataSet> loadData(const std::string& path, const DataArguments& arguments, const DataNeeds& needs,
                                  CommandStreams& streams);

}  // namespace morvale
