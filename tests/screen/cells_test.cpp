/*
 * Checks the functions that write straight into the console's cells: clipping to one row of the
 * window, filling, and saving and restoring a window's contents. Positions passed to them are
 * 1-based and relative to the window, whereas cellAt takes screen positions counted from 0, so the
 * expectations convert between the two. Written cells are recognised by an attribute that appears
 * nowhere else.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "screen/cells.h"

namespace morvale {
namespace {

// Must differ from the attribute of a fresh console, or untouched cells would count as written.
constexpr std::uint8_t mark = 0x4E;

// Window at screen columns 11..15, rows 4..6 (1-based).
TextConsole windowed() {
    TextConsole console;
    setWindow(console, 11, 4, 15, 6);
    return console;
}

// Counts over the whole screen and not just the window, so a write that strays outside is caught
// too.
int markedCells(const TextConsole& console) {
    int n = 0;
    for (const Cell& cell : console.cells) n += cell.attr == mark;
    return n;
}

TEST(VideoCells, ClipToTheRowOfTheWindow) {
    const struct {
        int x, y;
        const char* text;
        int written;  // cells changed, from the start position on
    } cases[] = {
        {1, 1, "abc", 3}, {4, 2, "abcdef", 2},  // cut at the right edge, not continued below
        {5, 3, "xyz", 1},                       // last interior column: one character
        {6, 1, "xyz", 0},                       // one beyond the window
        {1, 4, "xyz", 0},                       // below the window
        {0, 1, "xyz", 0}, {1, 0, "xyz", 0},    {-3, 2, "xyz", 0}, {2, 2, "", 0},
    };
    for (const auto& c : cases) {
        TextConsole console = windowed();
        const TextConsole before = console;
        videoWriteText(console, c.x, c.y, c.text, mark);
        EXPECT_EQ(markedCells(console), c.written) << c.x << ',' << c.y;
        for (int i = 0; i < c.written; ++i) {
            // Window (1, 1) is cell (10, 3), so the start (4, 2) is cell (13, 4). Only columns 4
            // and 5 of the window are left there, and "abcdef" writes two cells.
            EXPECT_EQ(cellAt(console, 10 + c.x - 1 + i, 3 + c.y - 1).ch, c.text[i]);
        }
        // These writes must leave the cursor and the current text attribute as they were.
        EXPECT_EQ(console.cursorX, before.cursorX);
        EXPECT_EQ(console.textAttr, before.textAttr);

        // The same table drives videoFill, with the text's length as the count, so both functions
        // have to clip alike.
        TextConsole filled = windowed();
        videoFill(filled, c.x, c.y, static_cast<int>(std::string_view(c.text).size()), '#', mark);
        EXPECT_EQ(markedCells(filled), c.written) << "fill " << c.x << ',' << c.y;
    }
}

TEST(VideoCells, FillCountsOfZeroOrLessWriteNothing) {
    for (int count : {0, -1}) {
        TextConsole console = windowed();
        videoFill(console, 1, 1, count, '#', mark);
        EXPECT_EQ(markedCells(console), 0);
    }
    TextConsole console = windowed();
    // From column 2 of a window 5 wide, four cells are left. The last is cell 10 + 5 - 1 = 14 in
    // row 3 + 3 - 1 = 5.
    videoFill(console, 2, 3, 100, '#', mark);
    EXPECT_EQ(markedCells(console), 4);
    EXPECT_EQ(cellAt(console, 14, 5).ch, '#');
}

TEST(VideoCells, BufferHoldsRowsTopToBottomCharacterThenAttribute) {
    TextConsole console;
    setWindow(console, 2, 3, 4, 4);
    // 3 columns by 2 rows, with 2 bytes for each cell.
    EXPECT_EQ(windowCellBytes(console), 12);
    videoWriteText(console, 1, 1, "abc", 1);
    videoWriteText(console, 1, 2, "def", 2);
    CellBuffer buffer;
    saveWindowCells(console, buffer);
    EXPECT_EQ(buffer, (CellBuffer{'a', 1, 'b', 1, 'c', 1, 'd', 2, 'e', 2, 'f', 2}));

    buffer = {'u', 3, 'v', 4, 'w', 5, 'x', 6, 'y', 7, 'z', 8};
    restoreWindowCells(console, buffer);
    EXPECT_EQ(cellAt(console, 1, 2), (Cell{'u', 3}));
    EXPECT_EQ(cellAt(console, 3, 2), (Cell{'w', 5}));
    EXPECT_EQ(cellAt(console, 1, 3), (Cell{'x', 6}));
    EXPECT_EQ(cellAt(console, 3, 3), (Cell{'z', 8}));
    // The neighbours just right and left of the window, which the restore must not touch.
    EXPECT_EQ(cellAt(console, 4, 2), Cell{});
    EXPECT_EQ(cellAt(console, 0, 3), Cell{});
}

}  // namespace
}  // namespace morvale
