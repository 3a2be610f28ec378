// The test every analysis command makes before it uses the network.
#pragma once

#include "menus/workspace.h"

namespace morvale {

// True when there is a network to use. Otherwise (none built or read, or a
// build that made no layer and so has no output node) the "not constructed"
// box opens with its frame on rows boxTop..boxTop + 2, and false is returned.
bool haveNetwork(Workspace& ws, int boxTop);

}  // namespace morvale
