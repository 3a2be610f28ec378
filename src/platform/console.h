// The 80 x 25 text console of the virtual PC: cells, the current window,
// the cursor and the current attribute. Pure memory; the terminal host shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace morvale {

constexpr int screenColumns = 80;
constexpr int screenRows = 25;
constexpr std::uint8_t startAttribute = 7;  // light grey on black

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = startAttribute;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { hidden, underline, block };

// A corner of the console window, 0-based screen column and row.
struct ScreenPoint {
    std::uint8_t column = 0;
    std::uint8_t row = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct TextConsole {
    std::array<Cell, screenColumns * screenRows> cells{};
    ScreenPoint windowMin{0, 0};
    ScreenPoint windowMax{screenColumns - 1, screenRows - 1};
    std::uint8_t cursorX = 1;  // 1-based, relative to the window
    std::uint8_t cursorY = 1;
    std::uint8_t textAttr = startAttribute;
    CursorShape cursorShape = CursorShape::underline;
};

// 0-based screen cell.
Cell& cellAt(TextConsole& console, int column, int row);
const Cell& cellAt(const TextConsole& console, int column, int row);

int windowWidth(const TextConsole& console);
int windowHeight(const TextConsole& console);

// Sets the window from 1-based screen corners and homes the cursor;
// an impossible rectangle is ignored.
void setWindow(TextConsole& console, int x1, int y1, int x2, int y2);

// Moves the cursor to a 1-based window position; ignored outside the window.
void gotoXY(TextConsole& console, int x, int y);

void setTextColor(TextConsole& console, int foreground);       // 0..15
void setTextBackground(TextConsole& console, int background);  // 0..7

// Fills the window with blanks in the current attribute and homes the cursor.
void clearWindow(TextConsole& console);

// Writes at the cursor in the current attribute: wraps at the window's right
// edge and scrolls the window at its bottom. 13 returns to column 1, 10 moves
// down a line, 8 moves back one column; every other code is shown as its glyph.
void writeText(TextConsole& console, std::string_view text);
void writeLine(TextConsole& console, std::string_view text);

}  // namespace morvale
