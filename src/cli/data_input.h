// A data file named on the command line, read by the program's reader under
// the selection of the Read Options dialog.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "dataset/data_set.h"
#include "dataset/reader.h"

namespace morvale {

struct DataArguments {
    std::string rows = "all";     // or A:B
    std::string columns = "all";  // or A:B
    int yColumn = 1;
};

// The selection, checked as the dialog checks it; CommandError otherwise.
DataSelection dataSelection(const DataArguments& arguments);

// Whether the lines carry a Y value at all; where they should, a line that
// ends before it is an error, as a script must not go on with Y = 0.
enum class YValues : std::uint8_t { required, absent };

// The observations of path with their counts (the training count 0); a file
// that does not match the selection is a CommandError naming it.
std::unique_ptr<DataSet> loadData(const std::string& path, const DataSelection& selection, YValues yValues,
                                  std::istream& in);

}  // namespace morvale
