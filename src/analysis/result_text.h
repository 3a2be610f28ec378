// Values the network computes, as the analysis screens and listings write them.
#pragma once

#include <string>
#include <string_view>

namespace morvale {

// As realToText, but "Overflow" (right-aligned in width) for a value the
// 6-byte reals cannot hold: the network's arithmetic overflowed on the way.
std::string resultToText(double value, int width, int decimals);

// A listing written for the printer (CR LF, a leading LF CR) as ordinary
// LF-ended text, for a terminal, a pipe or a program.
std::string plainText(std::string_view printerText);

}  // namespace morvale
