/*
 * Keeps the cells, window and cursor of a TextConsole in step as text is written. The window's
 * corners are 0-based screen positions while the cursor is 1-based within the window, so writeText
 * converts before it reaches cellAt. Line ends and wrapping both go through lineFeed, which
 * scrolls the window once the cursor is on its last row; cells outside the window are not touched.
 */
#include "platform/console.h"

#include <algorithm>

namespace morvale {

// Cells lie row by row: column 5 of row 2 is index 165. Nothing is checked, and column 80 would
// name the first cell of the next row.
Cell& cellAt(TextConsole& console, int column, int row) {
    return console.cells[static_cast<std::size_t>(row * screenColumns + column)];
}

const Cell& cellAt(const TextConsole& console, int column, int row) {
    return console.cells[static_cast<std::size_t>(row * screenColumns + column)];
}

int windowWidth(const TextConsole& console) { return console.windowMax.column - console.windowMin.column + 1; }

int windowHeight(const TextConsole& console) { return console.windowMax.row - console.windowMin.row + 1; }

void setWindow(TextConsole& console, int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > screenColumns || y2 > screenRows || x1 > x2 || y1 > y2) return;
    console.windowMin = {static_cast<std::uint8_t>(x1 - 1), static_cast<std::uint8_t>(y1 - 1)};
    console.windowMax = {static_cast<std::uint8_t>(x2 - 1), static_cast<std::uint8_t>(y2 - 1)};
    // The old cursor position could lie outside the new window.
    console.cursorX = 1;
    console.cursorY = 1;
}

void gotoXY(TextConsole& console, int x, int y) {
    if (x < 1 || y < 1 || x > windowWidth(console) || y > windowHeight(console)) return;
    console.cursorX = static_cast<std::uint8_t>(x);
    console.cursorY = static_cast<std::uint8_t>(y);
}

void setTextColor(TextConsole& console, int foreground) {
    // Keeps the background bits and clears bit 7: attribute 0x1F with foreground 4 becomes 0x14.
    console.textAttr = static_cast<std::uint8_t>((console.textAttr & 0x70) | (foreground & 0x0F));
}

void setTextBackground(TextConsole& console, int background) {
    console.textAttr = static_cast<std::uint8_t>((console.textAttr & 0x0F) | ((background & 0x07) << 4));
}

namespace {

void fillRow(TextConsole& console, int row, Cell cell) {
    for (int c = console.windowMin.column; c <= console.windowMax.column; ++c) cellAt(console, c, row) = cell;
}

void scrollUp(TextConsole& console) {
    const int left = console.windowMin.column;
    const int width = windowWidth(console);
    // Rows are copied from the top down, so each is read before it is overwritten. A window of one
    // row skips the loop and is just blanked.
    for (int r = console.windowMin.row; r < console.windowMax.row; ++r) {
        std::copy_n(&cellAt(console, left, r + 1), width, &cellAt(console, left, r));
    }
    fillRow(console, console.windowMax.row, Cell{' ', console.textAttr});
}

void lineFeed(TextConsole& console) {
    if (console.cursorY < windowHeight(console)) {
        ++console.cursorY;
    } else {
        scrollUp(console);
    }
}

}  // namespace

void clearWindow(TextConsole& console) {
    for (int r = console.windowMin.row; r <= console.windowMax.row; ++r) {
        fillRow(console, r, Cell{' ', console.textAttr});
    }
    console.cursorX = 1;
    console.cursorY = 1;
}

void writeText(TextConsole& console, std::string_view text) {
    for (char c : text) {
        // char may be signed; the cast keeps codes from 128 up positive.
        const auto ch = static_cast<std::uint8_t>(c);
        switch (ch) {
        case 13: console.cursorX = 1; break;
        case 10: lineFeed(console); break;
        case 8:
            if (console.cursorX > 1) --console.cursorX;
            break;
        default:
            cellAt(console, console.windowMin.column + console.cursorX - 1,
                   console.windowMin.row + console.cursorY - 1) = Cell{ch, console.textAttr};
            // Wrapping happens as soon as the last column is filled, so a character in the
            // window's lower right cell scrolls at once, and writeLine with exactly one window
            // width of text from column 1 leaves an empty line after it.
            if (console.cursorX < windowWidth(console)) {
                ++console.cursorX;
            } else {
                console.cursorX = 1;
                lineFeed(console);
            }
        }
    }
}

void writeLine(TextConsole& console, std::string_view text) {
    writeText(console, text);
    writeText(console, "\r\n");
}

}  // namespace morvale
