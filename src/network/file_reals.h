// A network as a network file gives it back: its coefficients are 6-byte reals.
#pragma once

#include "network/network.h"

namespace morvale {

// A copy of the network below root, nodes shared as in it, each coefficient
// rounded to the nearest 6-byte real (one that has none is kept, and a save
// refuses it).
Network roundedToFileReals(const NetworkNode& root);

}  // namespace morvale
