// The files a session holds on to: the data file of the data set in memory,
// the network file the network in memory was read from, the listing file and
// the printer file. None is written over by another: no output is named for
// one of them, and nothing is read from a file being written.
#pragma once

#include <string>

#include "menus/workspace.h"

namespace morvale {

// False, after an error box at frame saying which file it is, when writing
// to name would write over one of the session's files.
bool acceptedAsOutput(Workspace& ws, FrameRect frame, const std::string& name);

// False, after an error box at frame saying which, when name is the listing
// or the printer file.
bool acceptedAsInput(Workspace& ws, FrameRect frame, const std::string& name);

}  // namespace morvale
