// The bytes that bring a terminal from what it shows to the PC's screen:
// only the cells that changed, the cursor last. Pure; the host writes them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "terminal/colours.h"

namespace morvale {

// What the terminal shows, as far as the bytes sent so far tell.
struct ShownScreen {
    bool valid = false;  // false: unknown, the next update redraws everything
    std::array<Cell, screenColumns * screenRows> cells{};
    int cursorColumn = 0;  // 0-based screen position
    int cursorRow = 0;
    std::optional<CursorShape> cursorShape;  // unknown until an update sets it
};

// The terminal's own sequences for the three cursor shapes, and for giving
// the cursor back as the terminal had it.
struct CursorSequences {
    std::string hidden, underline, block, restore;
};

// The cursor to a cell, both counted from 0.
void appendCursorMove(std::string& out, int column, int row);

// Default colours, the cursor home and the whole terminal cleared: where a
// full redraw of the text screen or of a picture starts.
constexpr const char* clearAll = "\x1b[0m\x1b[H\x1b[2J";

// The 80 x 25 screen sits at the top left; everything right of and below it
// is cleared at a full redraw.
std::string screenUpdate(ShownScreen& shown, const TextConsole& console, ColourDepth depth,
                         const CursorSequences& cursor);

// The notice of a terminal smaller than the screen, wrapped to its width.
std::vector<std::string> sizeNoticeLines(int width, int height);
std::string sizeNoticeScreen(int width, int height, const CursorSequences& cursor);

}  // namespace morvale
