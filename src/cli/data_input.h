// A data file named on the command line, read by the program's reader under
// the selection of the Read Options dialog.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "dataset/data_set.h"
#include "dataset/reader.h"

namespace morvale {

struct DataArguments {
    std::string rows = "all";     // or A:B
    std::string columns = "all";  // or A:B
    int yColumn = 1;
    bool strict = false;
};

// The selection, checked as the dialog checks it; CommandError otherwise.
DataSelection dataSelection(const DataArguments& arguments);

// CommandError naming option when text is not a whole number.
void requireWholeNumber(const std::string& option, const std::string& text);

// --training: a whole number the data set's training sizes take, else a CommandError.
void applyTrainingSize(DataSet& data, const std::string& text);

// Whether the lines carry a Y value at all; where they should, a line that
// ends before it is an error, as a script must not go on with Y = 0.
enum class YValues : std::uint8_t { required, absent };

struct ReadChecks {
    YValues yValues = YValues::required;
    bool strict = false;  // lines read otherwise than they look are errors, not warnings
};

// The observations of path with their counts (the training count 0); a file
// that does not match the selection is a CommandError naming it. Lines the
// format reads otherwise than they look (joined, filled with zeros, cut) are
// warnings on standard error.
std::unique_ptr<DataSet> loadData(const std::string& path, const DataSelection& selection, const ReadChecks& checks,
                                  CommandStreams& streams);

}  // namespace morvale
