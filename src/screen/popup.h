// The stack of framed pop-up windows: each saves the cells under it and the
// console state, and gives them back when it closes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/colour_roles.h"
#include "screen/screen.h"

namespace morvale {

using BoxSet = std::array<std::uint8_t, 8>;  // corners and edges, clockwise from the upper left
constexpr BoxSet singleLineBox{218, 196, 191, 179, 179, 192, 196, 217};
constexpr BoxSet doubleLineBox{201, 205, 187, 186, 186, 200, 205, 188};

constexpr std::size_t maxTitleLength = 63;

// A window's frame: its corners' 1-based screen columns and rows.
struct FrameRect {
    int x1, y1, x2, y2;
};

ConsoleState saveConsoleState(const TextConsole& console);
void restoreConsoleState(TextConsole& console, const ConsoleState& state);

void drawFrame(TextConsole& console, std::string_view title, const BoxSet& box, FrameColours colours);
void growWindow(TextConsole& console);
void reframeTop(Screen& screen, bool active);

void initPopups(Screen& screen);
void openPopup(Screen& screen, FrameRect frame, std::string_view title, FrameColours colours);
void closePopup(Screen& screen);

void writeAt(Screen& screen, int x, int y, std::string_view text);
void writeClipped(Screen& screen, int x, int y, int width, std::string_view text);
// Writes no further than the window's right edge; the edge cell is written
// directly, so that a line ending there neither wraps nor scrolls the window.
void writeToEdge(Screen& screen, int x, int y, std::string_view text);

// Shorthands for the colour changes every dialog makes.
void setColors(Screen& screen, TextColours colours);
void clearWindow(Screen& screen);

}  // namespace morvale
