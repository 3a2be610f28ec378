// The " Read Options " dialog: which rows, X columns and Y column to read.
#pragma once

#include <optional>
#include <string>

#include "dataset/reader.h"
#include "screen/screen.h"

namespace morvale {

// Starts from all rows, all columns and Y in column 1. False when the user
// leaves with Esc: the caller then asks for a file name again.
bool runReadOptionsDialog(Screen& screen, DataSelection& selection);

// What the dialog says of a range of rows or of X columns it does not take,
// with at most most entries (the tables' size by default); none for one it takes.
std::optional<std::string> rowRangeRefusal(int first, int last, int most = maxObservations);
std::optional<std::string> columnRangeRefusal(int first, int last, int most = maxVariables);

}  // namespace morvale
