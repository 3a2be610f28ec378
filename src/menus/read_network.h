// Read Saved Network: a network chosen in the picker, a network file or JSON
// within the menus' limits, replaces the network and empties the data set.
#pragma once

#include "menus/workspace.h"

namespace morvale {

// Empties the data table (dataLoaded false) and the construction's tables,
// dropping any unfinished construction; the current network stays.
void clearDataAndNodes(Workspace& ws);

}  // namespace morvale
