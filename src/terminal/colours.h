// The 16 PC text colours on a terminal of a given colour depth.
#pragma once

#include <cstdint>
#include <string>

#include "platform/palette.h"

namespace morvale {

enum class ColourDepth : std::uint8_t { eight, sixteen, trueColour };

// colorterm: the COLORTERM variable or null; terminalColours: what the
// terminal description reports (negative when it has none).
ColourDepth colourDepthFor(const char* colorterm, int terminalColours);

// Indexed colours as the terminal numbers them (ANSI order). With eight
// colours a bright foreground is its dark colour in bold.
struct IndexedColours {
    int foreground;  // 0..15, or 0..7 with eight colours
    int background;  // 0..7
    bool bold;
    bool operator==(const IndexedColours&) const = default;
};

// attr = background * 16 + foreground; the blink bit is ignored.
IndexedColours indexedColours(std::uint8_t attr, ColourDepth depth);

// The SGR sequence that sets both colours of attr, from a reset.
std::string colourSequence(std::uint8_t attr, ColourDepth depth);

// The same for any two PC colours (0..15), as the graphics screen needs: with
// sixteen colours a bright background is the terminal's bright colour; with
// eight it is the dark one, as in attr.
std::string colourPairSequence(int foreground, int background, ColourDepth depth);

}  // namespace morvale
