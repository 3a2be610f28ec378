// How a terminal can show the graphics screen, from its environment and its
// answers to a few queries: in pixels (sixel, kitty) or in block symbols.
// Pure; the host asks and reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvale {

enum class PictureMode : std::uint8_t { symbols, sixel, kitty };

struct CellPixels {
    int width = 0;  // 0: unknown
    int height = 0;
    bool known() const { return width > 0 && height > 0; }
    bool operator==(const CellPixels&) const = default;
};

// The largest image a terminal shows, in pixels.
struct ImageLimit {
    int width = 0;  // 0: no limit known
    int height = 0;
    bool known() const { return width > 0 && height > 0; }
    bool operator==(const ImageLimit&) const = default;
};

// The kitty graphics probe, the cell size report, the largest sixel image,
// the version and the device attributes. Every terminal answers the last, so
// its answer ends the replies.
extern const std::string_view pictureQueries;

struct TerminalReplies {
    bool complete = false;     // the device attributes arrived
    bool sixel = false;        // ... and they list sixel graphics
    bool kitty = false;        // the kitty probe was accepted
    bool multiplexer = false;  // the version names tmux or screen
    CellPixels cell;
    ImageLimit sixelLimit;  // a sixel image beyond it is not shown at all
};

// Picks the replies out of whatever the terminal sent, keys included.
TerminalReplies readTerminalReplies(std::string_view bytes);

struct TerminalFacts {
    std::string term;          // TERM
    bool multiplexer = false;  // TMUX or STY is set
    CellPixels windowCell;     // from the pixel fields of the window size
    TerminalReplies replies;
};

// A multiplexer shows neither sixel nor kitty images reliably: no need to ask.
bool worthAsking(const TerminalFacts& facts);

CellPixels cellPixels(const TerminalFacts& facts);

// Pixels only where the terminal said it can show them and the size of its
// cells is known; block symbols whenever in doubt.
PictureMode choosePictureMode(const TerminalFacts& facts);

}  // namespace morvale
