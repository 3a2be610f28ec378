// The " Read Options " dialog: which rows, X columns and Y column to read.
#pragma once

#include "dataset/reader.h"
#include "screen/screen.h"

namespace morvale {

// Starts from all rows, all columns and Y in column 1. False when the user
// leaves with Esc: the caller then asks for a file name again.
bool runReadOptionsDialog(Screen& screen, DataSelection& selection);

}  // namespace morvale
