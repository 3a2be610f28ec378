// The reader on screen: the loading window around it and the boxes that
// report a file that does not match the selection.
#pragma once

#include <istream>
#include <string_view>

#include "dataset/csv_selection.h"
#include "dataset/reader.h"
#include "screen/popup.h"

namespace morvale {

// Reads the open file under the loading window, which shows its name: CSV
// or TSV with a header when the name says so, else the program's format.
// Sets the names of data, empty for the program's format.
SelectionRead readDataFile(Screen& screen, DataSet& data, std::istream& file, std::string_view name,
                           const DataSelection& selection);

// Shows the box of a status other than ok, then the box of a missing Y value,
// and returns whether the user goes on.
// A CSV file's fault has a box of its own.
bool reportReadStatus(Screen& screen, const DataReadResult& result, const CsvFault& fault = {});

}  // namespace morvale
