// A data set accepted by an earlier read, for the tests of what a later read
// leaves of it.
#pragma once

#include "menus/workspace.h"

namespace morvale::test {

// 30 observations of 5 X values, 20 for training, from "/earlier.dat", saved
// and loaded; x[1][1] is 42, y[1] 41, x[30][5] 43, and x[150][24], beyond
// the observations, 44.
void loadEarlierData(Workspace& ws);

}  // namespace morvale::test
