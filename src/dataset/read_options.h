// The " Read Options " dialog: which rows, X columns and Y column to read.
#pragma once

#include "dataset/reader.h"

namespace morvale {

struct Workspace;

// Starts from all rows, all columns and Y in column 1. Esc sets fileName to
// a single blank: the caller then asks for a file name again.
void runReadOptionsDialog(Workspace& ws, DataSelection& selection);

}  // namespace morvale
