// Values the network computes, as the analysis screens and listings write them.
#pragma once

#include <string>

namespace morvale {

// As realToText, but "Overflow" (right-aligned in width) for a value the
// 6-byte reals cannot hold: the network's arithmetic overflowed on the way.
std::string resultToText(double value, int width, int decimals);

}  // namespace morvale
