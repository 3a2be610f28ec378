/*
 * Translates PC text attributes into terminal escape sequences. The depth is chosen once from what
 * the terminal reports; a colour pair then becomes either 24-bit values from the PC palette or
 * indexed colours renumbered into ANSI order. The functions keep no state, so the same input gives
 * the same sequence.
 */
#include "terminal/colours.h"

#include <array>
#include <string_view>

namespace morvale {

namespace {

// The PC numbers blue 1 and red 4, ANSI the other way round; likewise
// cyan 3 and brown 6 (ANSI yellow).
constexpr std::array<int, 8> ansiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

void appendRgb(std::string& out, std::string_view layer, Rgb c) {
    out += layer;
    out += ";2;" + std::to_string(c.red) + ';' + std::to_string(c.green) + ';' + std::to_string(c.blue);
}

}  // namespace

ColourDepth colourDepthFor(const char* colorterm, int terminalColours) {
    // COLORTERM wins over the reported count, but only on an exact match. Otherwise a count of 256
    // gives sixteen, and a negative count falls to eight.
    if (colorterm != nullptr) {
        const std::string_view value = colorterm;
        if (value == "truecolor" || value == "24bit") return ColourDepth::trueColour;
    }
    return terminalColours >= 16 ? ColourDepth::sixteen : ColourDepth::eight;
}

IndexedColours indexedColours(std::uint8_t attr, ColourDepth depth) {
    const int foreground = attr & 15;
    const int background = (attr >> 4) & 7;
    const int dark = ansiOfPc[static_cast<std::size_t>(foreground & 7)];
    const bool bright = foreground >= 8;
    const int ansiBackground = ansiOfPc[static_cast<std::size_t>(background)];
    // Attribute 0x1E is foreground 14 on background 1: dark is 3 and the background 4. Eight
    // colours give {3, 4, bold}, sixteen give {11, 4} without bold.
    if (depth == ColourDepth::eight) return {dark, ansiBackground, bright};
    return {bright ? dark + 8 : dark, ansiBackground, false};
}

std::string colourSequence(std::uint8_t attr, ColourDepth depth) {
    return colourPairSequence(attr & 15, (attr >> 4) & 7, depth);
}

std::string colourPairSequence(int foreground, int background, ColourDepth depth) {
    std::string out = "\x1b[0";
    if (depth == ColourDepth::trueColour) {
        appendRgb(out, ";38", pcRgb(foreground));
        appendRgb(out, ";48", pcRgb(background));
    } else {
        const auto attr = static_cast<std::uint8_t>(((background & 7) << 4) | (foreground & 15));
        const IndexedColours c = indexedColours(attr, depth);
        // The attribute keeps only three background bits, so brightness is tested on the argument
        // itself: background 12 packs as 4, maps to 1 and is written as 101.
        const bool brightBackground = depth == ColourDepth::sixteen && background >= 8;
        if (c.bold) out += ";1";
        out += ';' + std::to_string(c.foreground < 8 ? 30 + c.foreground : 90 + c.foreground - 8);
        out += ';' + std::to_string((brightBackground ? 100 : 40) + c.background);
    }
    out += 'm';
    return out;
}

}  // namespace morvale
