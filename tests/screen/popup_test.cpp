/*
 * Checks how stacked popup windows are framed, titled, covered and taken away again on a virtual
 * console. The tests drive a Screen and then read the console of the same Pc, either cell by cell
 * or by copying the whole TextConsole and comparing it after a later close. The popup opened last
 * closes first, so a copy matches only once every popup opened after it is closed. Cells are named
 * by 1-based screen columns and rows, while windowMin and windowMax count from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/popup.h"
#include "support/console_expect.h"

namespace morvale {
namespace {

using test::expectSameConsole;

// A screen whose every cell differs from its neighbours, so that any cell put
// back wrongly shows.
struct PopupTest : ::testing::Test {
    // Must stay the first member: screen is constructed from pc and console refers into it, and
    // members are initialised in order of declaration.
    Pc pc;
    Screen screen{pc};
    TextConsole& console = pc.console;

    PopupTest() {
        for (std::size_t i = 0; i < console.cells.size(); ++i) {
            console.cells[i] = Cell{static_cast<std::uint8_t>('!' + i % 90), static_cast<std::uint8_t>(i % 127)};
        }
        // Window, cursor and attribute get values a popup does not set itself, so a close that
        // fails to restore one of them shows.
        setWindow(console, 2, 2, 79, 24);
        gotoXY(console, 5, 6);
        console.textAttr = 0x1E;
    }

    std::uint8_t ch(int column, int row) const { return cellAt(console, column - 1, row - 1).ch; }
    std::uint8_t attr(int column, int row) const { return cellAt(console, column - 1, row - 1).attr; }
    std::string text(int column, int row, int length) const {
        std::string s;
        for (int c = column; c < column + length; ++c) s.push_back(static_cast<char>(ch(c, row)));
        return s;
    }

    // Frame cells of (x1, y1)-(x2, y2) in the box set, outside the title.
    void expectFrame(int x1, int y1, int x2, int y2, const BoxSet& box, std::uint8_t frameAttr) const {
        // The box set runs row by row: 0 to 2 are the top left corner, top edge and top right
        // corner, 3 and 4 the left and right sides, 5 to 7 the bottom row.
        EXPECT_EQ(ch(x1, y1), box[0]);
        EXPECT_EQ(ch(x2, y1), box[2]);
        EXPECT_EQ(ch(x1, y2), box[5]);
        EXPECT_EQ(ch(x2, y2), box[7]);
        // The top edge is probed only beside its left corner, so a title used with this helper
        // must leave that cell free.
        EXPECT_EQ(ch(x1 + 1, y1), box[1]);
        EXPECT_EQ(ch(x1 + 1, y2), box[6]);
        EXPECT_EQ(ch(x2 - 1, y2), box[6]);
        for (int r = y1 + 1; r < y2; ++r) {
            EXPECT_EQ(ch(x1, r), box[3]);
            EXPECT_EQ(ch(x2, r), box[4]);
        }
        // The bottom edge stands for the frame attribute because a title may colour part of the
        // top one.
        for (int c = x1; c <= x2; ++c) EXPECT_EQ(attr(c, y2), frameAttr);
    }
};

TEST_F(PopupTest, OpensWithItsInteriorAsTheWindowAndCursorHome) {
    const std::uint8_t under = ch(12, 6);
    openPopup(screen, {10, 5, 30, 9}, " Box ", {14, 15});
    // The frame's left column 10 is 9 counted from 0, and the interior starts one further in, at
    // 10; its right column 30 gives 29 - 1 = 28.
    EXPECT_EQ(console.windowMin, (ScreenPoint{10, 5}));
    EXPECT_EQ(console.windowMax, (ScreenPoint{28, 7}));
    EXPECT_EQ(console.cursorX, 1);
    EXPECT_EQ(console.cursorY, 1);
    EXPECT_EQ(console.textAttr, 0x1E);
    EXPECT_EQ(ch(12, 6), under);  // the interior is not cleared
    expectFrame(10, 5, 30, 9, doubleLineBox, 15);
    EXPECT_EQ(text(18, 5, 5), " Box ");
    EXPECT_EQ(attr(18, 5), 14);
    // The cell just left of the title has the second attribute of the pair, the title itself the
    // first.
    EXPECT_EQ(attr(17, 5), 15);
}

TEST_F(PopupTest, CoveredWindowTurnsSingleLineAndComesBackWhole) {
    openPopup(screen, {10, 5, 52, 15}, " Lower Title ", {14, 15});  // 43 wide: title from column 16
    setColors(screen, {2, 0});
    clearWindow(screen);
    // Positions count from the interior, whose first cell is screen (11, 6), so the text starts at
    // screen (22, 9), inside the frame opened next.
    writeAt(screen, 12, 4, "lower text");  // under the upper window
    // Copied while the lower popup is on top, so the final comparison also demands its double
    // lines and title attribute 14 back.
    const TextConsole withLower = console;
    EXPECT_EQ(text(25, 5, 13), " Lower Title ");
    EXPECT_EQ(attr(25, 5), 14);

    openPopup(screen, {20, 8, 45, 13}, " Upper ", {79, 79});
    expectFrame(10, 5, 52, 15, singleLineBox, 15);
    EXPECT_EQ(text(25, 5, 13), " Lower Title ");
    EXPECT_EQ(attr(25, 5), 15);  // the covered title in the frame attribute
    expectFrame(20, 8, 45, 13, doubleLineBox, 79);
    EXPECT_EQ(console.windowMin, (ScreenPoint{20, 8}));  // the upper window's interior
    // Opening leaves the writing attribute alone: it is still the one set for the lower window,
    // not the frame's 79.
    EXPECT_EQ(console.textAttr, 0x02);
    setColors(screen, {15, 4});
    clearWindow(screen);
    writeAt(screen, 1, 1, "upper text");

    closePopup(screen);
    expectSameConsole(console, withLower);
}

TEST_F(PopupTest, OpenAndCloseLeaveEverythingAsBefore) {
    const TextConsole desktop = console;
    openPopup(screen, {1, 1, 80, 25}, "whole screen", {14, 15});
    setColors(screen, {15, 1});
    clearWindow(screen);
    gotoXY(console, 7, 3);
    const TextConsole first = console;
    for (int depth = 0; depth < 3; ++depth) {
        // Each popup is a column narrower on both sides but a row lower, rows 8 to 12, then 9 to
        // 13, then 10 to 14, so each new one also covers a row outside the one before.
        openPopup(screen, {20 + depth, 8 + depth, 60 - depth, 12 + depth}, "", {7, 113});
        clearWindow(screen);
    }
    for (int depth = 0; depth < 3; ++depth) closePopup(screen);
    expectSameConsole(console, first);
    closePopup(screen);
    expectSameConsole(console, desktop);
    EXPECT_EQ(screen.topPopup, nullptr);
}

TEST_F(PopupTest, CloseWithNoWindowOpenChangesNothing) {
    const TextConsole before = console;
    closePopup(screen);
    expectSameConsole(console, before);
    // Reframing needs a popup as well, and without one it must leave the console alone too.
    reframeTop(screen, true);
    expectSameConsole(console, before);
}

TEST_F(PopupTest, TitlesAreCutAndCentred) {
    const std::string long70(70, 'T');
    const struct {
        int x1, x2;  // frame columns, on rows 3..8
        std::string title;
        int start;  // screen column of the first title character
        std::size_t shown;
    } cases[] = {
        {10, 52, " Lower Title ", 25, 13},         // 43 wide: frame column 16
        {10, 20, "Much too long a title", 11, 9},  // cut to W - 2, from frame column 2
        {1, 80, long70, 9, 63},                    // cut to 63 first
        {10, 21, "odd", 14, 3},                    // (12 - 3) div 2 + 1 = 5
    };
    for (const auto& c : cases) {
        openPopup(screen, {c.x1, 3, c.x2, 8}, c.title, {14, 15});
        // The stored title is limited to 63 characters only; the cut to the frame's width applies
        // to drawing. The 21 characters of the second case are kept whole though 9 are shown.
        EXPECT_EQ(screen.topPopup->title, c.title.substr(0, 63));
        EXPECT_EQ(text(c.start, 3, static_cast<int>(c.shown)), c.title.substr(0, c.shown)) << c.title;
        EXPECT_EQ(attr(c.start, 3), 14);
        EXPECT_EQ(attr(c.start + static_cast<int>(c.shown) - 1, 3), 14);
        // A title that fills the top edge touches both corners, so its neighbours there are 201
        // and 187 instead of the edge character 205.
        EXPECT_EQ(ch(c.start - 1, 3), c.start - 1 == c.x1 ? 201 : 205);
        EXPECT_EQ(ch(c.start + static_cast<int>(c.shown), 3), c.start + static_cast<int>(c.shown) == c.x2 ? 187 : 205);
        closePopup(screen);
    }
}

TEST_F(PopupTest, EmptyTitleLeavesTheTopEdgeUnbroken) {
    openPopup(screen, {10, 5, 30, 9}, "", {14, 15});
    for (int c = 11; c <= 29; ++c) {
        EXPECT_EQ(ch(c, 5), 205);
        EXPECT_EQ(attr(c, 5), 15);
    }
}

TEST_F(PopupTest, GrowWindowUndoesTheShrinkOfDrawFrame) {
    setWindow(console, 5, 5, 20, 10);
    drawFrame(console, "", singleLineBox, {7, 7});
    EXPECT_EQ(console.windowMin, (ScreenPoint{5, 5}));
    EXPECT_EQ(console.windowMax, (ScreenPoint{18, 8}));
    // One cell is added back on each side, so 5 to 18 across becomes 4 to 19, which is the window
    // 5 to 20 set above, counted from 0.
    growWindow(console);
    EXPECT_EQ(console.windowMin, (ScreenPoint{4, 4}));
    EXPECT_EQ(console.windowMax, (ScreenPoint{19, 9}));
}

}  // namespace
}  // namespace morvale
