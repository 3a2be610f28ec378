/*
 * Checks the text console: writing with wrap and scroll, control characters, cursor and window
 * limits, colours, and the helper that reports differing cells. Most tests start from the same
 * small window, act on it, then read cells back both inside it and just beyond its border. Window
 * corners and cursor positions count from 1, the cursor within the window, whereas cellAt and the
 * stored window corners count from 0 on the whole screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "platform/console.h"
#include "support/console_expect.h"

namespace morvale {
namespace {

// Takes a row and an inclusive column range in 1-based screen coordinates and subtracts one for
// cellAt. Asking for columns 10 to 15 shows one untouched cell on each side of the small window.
std::string rowText(const TextConsole& console, int row, int x1, int x2) {
    std::string text;
    for (int c = x1; c <= x2; ++c) text.push_back(static_cast<char>(cellAt(console, c - 1, row - 1).ch));
    return text;
}

// A 4 x 2 window at screen columns 11..14, rows 6..7, framed by untouched cells.
TextConsole smallWindow() {
    TextConsole console;
    setWindow(console, 11, 6, 14, 7);
    return console;
}

TEST(Console, WritesWrapAtTheRightEdgeAndScrollAtTheBottom) {
    TextConsole console = smallWindow();
    setTextColor(console, 14);
    setTextBackground(console, 1);
    writeText(console, "abcdef");
    EXPECT_EQ(rowText(console, 6, 10, 15), " abcd ");
    EXPECT_EQ(rowText(console, 7, 10, 15), " ef   ");
    // The background takes the high four bits and the text colour the low four: 1 * 16 + 14 is
    // 0x1E.
    EXPECT_EQ(cellAt(console, 10, 5).attr, 0x1E);
    EXPECT_EQ(console.cursorX, 3);
    EXPECT_EQ(console.cursorY, 2);

    writeText(console, "gh");  // fills the last cell: the window scrolls
    EXPECT_EQ(rowText(console, 6, 10, 15), " efgh ");
    EXPECT_EQ(rowText(console, 7, 10, 15), "      ");
    EXPECT_EQ(cellAt(console, 10, 6).attr, 0x1E);  // the new row in the current attribute
    EXPECT_EQ(console.cursorX, 1);
    EXPECT_EQ(console.cursorY, 2);
    EXPECT_EQ(cellAt(console, 9, 5).attr, startAttribute);
    EXPECT_EQ(cellAt(console, 14, 6).attr, startAttribute);
}

TEST(Console, ControlCharactersMoveTheCursor) {
    TextConsole console = smallWindow();
    // Backspace only moves left, so X replaces b. The carriage return goes to column 1, where Y
    // replaces a, and the line feed keeps column 2, where Z lands.
    writeText(console, "ab\bX\rY\nZ");
    EXPECT_EQ(rowText(console, 6, 11, 14), "YX  ");
    EXPECT_EQ(rowText(console, 7, 11, 14), " Z  ");
    // The cursor is already on the last row, so this empty line scrolls as well and moves Z to the
    // top row; the next call then pushes it out.
    writeLine(console, "");
    writeLine(console, "q");  // the line feed on the last row scrolls
    EXPECT_EQ(rowText(console, 6, 11, 14), "q   ");
    EXPECT_EQ(console.cursorY, 2);
    EXPECT_EQ(console.cursorX, 1);
}

TEST(Console, CursorOutsideTheWindowAndImpossibleWindowsAreIgnored) {
    TextConsole console = smallWindow();
    gotoXY(console, 3, 2);
    // The window is 4 x 2, so each pair is just one step outside, and the cursor must stay where
    // it was.
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {5, 1}, {1, 3}}) {
        gotoXY(console, x, y);
        EXPECT_EQ(console.cursorX, 3);
        EXPECT_EQ(console.cursorY, 2);
    }
    // In turn: a column below 1, a column past 80, a row past 25, and a left edge right of the
    // right edge.
    for (auto [x1, y1, x2, y2] : {std::tuple{0, 1, 10, 10}, {1, 1, 81, 25}, {1, 1, 80, 26}, {5, 1, 4, 2}}) {
        setWindow(console, x1, y1, x2, y2);
        EXPECT_EQ(console.windowMin, (ScreenPoint{10, 5}));
        EXPECT_EQ(console.windowMax, (ScreenPoint{13, 6}));
    }
    setWindow(console, 1, 1, 80, 25);
    EXPECT_EQ(console.windowMax, (ScreenPoint{79, 24}));
    EXPECT_EQ(console.cursorX, 1);
    EXPECT_EQ(console.cursorY, 1);
}

TEST(Console, ColoursAndClearStayInsideTheWindow) {
    TextConsole console = smallWindow();
    setTextColor(console, 15);
    setTextBackground(console, 4);
    EXPECT_EQ(console.textAttr, 79);
    // Only the low three bits of a background count: 12 becomes 4, and the attribute stays 0x4F.
    setTextBackground(console, 12);  // no blink bit from a background colour
    EXPECT_EQ(console.textAttr, 0x4F);
    setTextColor(console, 2);
    EXPECT_EQ(console.textAttr, 0x42);
    gotoXY(console, 2, 2);
    clearWindow(console);
    EXPECT_EQ(console.cursorX, 1);
    EXPECT_EQ(console.cursorY, 1);
    EXPECT_EQ(cellAt(console, 10, 5).attr, 0x42);
    EXPECT_EQ(cellAt(console, 13, 6).attr, 0x42);
    EXPECT_EQ(cellAt(console, 14, 6).attr, startAttribute);
    EXPECT_EQ(cellAt(console, 10, 7).attr, startAttribute);
}

// A failed whole-console comparison names where it failed.
TEST(ConsoleComparison, NamesTheFirstDifferingCells) {
    const TextConsole expected;
    TextConsole actual;
    cellAt(actual, 2, 1) = {'X', 0x1F};
    // With the cell above, seven cells differ. Five are listed, the last being 1-based (14, 25),
    // and the other two are only counted.
    for (int column = 10; column < 16; ++column) cellAt(actual, column, 24).attr = 0x70;
    const std::string text = test::firstDifferingCells(expected, actual);
    EXPECT_EQ(text.substr(0, text.find('\n', 1)),
              "\n  (3, 2): expected char 32 ' ' attr 7, actual char 88 'X' attr 31");
    EXPECT_NE(text.find("(14, 25)"), std::string::npos);
    EXPECT_EQ(text.find("(15, 25)"), std::string::npos);
    EXPECT_NE(text.find("... 2 more cells differ"), std::string::npos);
}

}  // namespace
}  // namespace morvale
