/*
 * Checks the program's screens cell by cell: the framed title screen, the cleared screen after
 * exit, and the press-any-key and error boxes with the restoring of what they covered. A test
 * queues its keys in a Harness before the run; wait(n) is then the screen as it stood when key n,
 * counted from 0, was asked for, and h.pc.console is the state after the run. Cells are addressed
 * from (1, 1), window limits from {0, 0}.
 */
#include <gtest/gtest.h>

#include "menus/program.h"
#include "screen/keys.h"
#include "screen/messages.h"
#include "support/console_expect.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

using namespace keys;

TEST(TitleScreen, FramesTheScreenAndClearsTheDesktopInTheStartAttribute) {
    Harness h;
    h.pc.console.textAttr = 0x17;  // grey on blue when the program starts
    h.runProgram();
    const ScreenShot& s = h.wait(0);
    const struct {
        int column, row;
        std::uint8_t ch;
    } corners[] = {{1, 1, 201}, {80, 1, 187}, {1, 25, 200}, {80, 25, 188}, {2, 25, 205}, {1, 2, 186}, {80, 24, 186}};
    for (const auto& c : corners) {
        EXPECT_EQ(s.ch(c.column, c.row), c.ch);
        EXPECT_EQ(s.attr(c.column, c.row), 7);
    }
    EXPECT_EQ(s.attr(22, 1), 7);
    EXPECT_EQ(s.attr(57, 1), 113);
    EXPECT_EQ(s.attr(58, 1), 7);
    EXPECT_EQ(s.ch(2, 2), ' ');
    EXPECT_EQ(s.attr(2, 2), 0x17);
    EXPECT_EQ(s.attr(79, 24), 0x17);
    // The notice fills columns 18..62, 62 - 18 + 1 = 45 cells, so column 63 must still be desktop.
    // 0x19 keeps the background 1 of 0x17 and changes only the foreground.
    EXPECT_EQ(s.attr(18, 24), 0x19);  // the notice in light blue on the desktop's background
    EXPECT_EQ(s.attr(62, 24), 0x19);
    EXPECT_EQ(s.attr(63, 24), 0x17);
    EXPECT_EQ(makersNotice().size(), 45u);
    EXPECT_EQ(s.console.windowMin, (ScreenPoint{28, 7}));  // the main menu's interior
    EXPECT_EQ(h.ws->menu.dataMenuTop, 10);
    EXPECT_EQ(h.ws->stopping.maxLayers, 6);
}

TEST(Exit, ClearsTheWholeScreenToGreyAndRestoresTheUnderline) {
    // The second start attribute differs from 7, so that round shows that leaving the program sets
    // grey itself and does not put the start attribute back.
    for (std::uint8_t startAttr : {std::uint8_t{7}, std::uint8_t{0x1E}}) {
        Harness h;
        h.pc.console.textAttr = startAttr;
        h.press({ch('P'), esc});
        ASSERT_TRUE(h.runProgram());
        const TextConsole& console = h.pc.console;
        for (const Cell& cell : console.cells) ASSERT_EQ(cell, (Cell{' ', 7}));
        EXPECT_EQ(console.windowMin, (ScreenPoint{0, 0}));
        EXPECT_EQ(console.windowMax, (ScreenPoint{79, 24}));
        EXPECT_EQ(console.cursorShape, CursorShape::underline);
        EXPECT_EQ(console.textAttr, 7);
        EXPECT_EQ(h.ws->screen.topPopup, nullptr);
    }
}

TEST(PressAnyKey, BoxOverAWindowTurnsItSingleLineAndBack) {
    for (const Key& key : {ch('x'), up, f(10)}) {
        Harness h;
        h.press(key);
        TextConsole before;
        ASSERT_TRUE(h.run([&](Workspace& ws) {
            openPopup(ws.screen, {10, 5, 70, 23}, " Dialog ", {14, 15});
            setColors(ws.screen, {2, 0});
            clearWindow(ws.screen);
            // Leaves the cursor away from the window's corner, so the copy taken next holds a
            // state that the box has to bring back.
            gotoXY(ws.screen.console(), 4, 3);
            before = ws.screen.console();
            pressAnyKey(ws.screen);
        }));
        EXPECT_TRUE(h.pc.keys.empty());  // a two-character key is consumed whole
        const ScreenShot& s = h.wait(0);
        EXPECT_EQ(s.ch(10, 5), 218);
        EXPECT_EQ(s.ch(70, 5), 191);
        EXPECT_EQ(s.attr(37, 5), 15);  // the covered title in the frame colour
        EXPECT_EQ(s.ch(25, 23), 201);
        EXPECT_EQ(s.ch(55, 25), 188);
        EXPECT_EQ(s.ch(26, 23), 205);  // no title
        EXPECT_EQ(s.attr(25, 23), 113);
        // The 25 characters take columns 28..52 of an interior of 26..54, so the attribute checks
        // at 26 and 54 cover the blank margins.
        EXPECT_EQ(s.text(28, 24, 25), "Press any key to continue");
        EXPECT_EQ(s.attr(28, 24), 0x71);
        EXPECT_EQ(s.attr(26, 24), 0x71);
        EXPECT_EQ(s.attr(54, 24), 0x71);
        EXPECT_EQ(s.console.cursorShape, CursorShape::hidden);
        expectSameConsole(h.pc.console, before);  // double line and title colour again
        EXPECT_EQ(h.pc.console.cursorShape, CursorShape::hidden);
    }
}

TEST(ErrorBox, WhiteOnRedUnderThePressAnyKeyBox) {
    Harness h;
    h.press(enter);
    TextConsole before;
    ASSERT_TRUE(h.run([&](Workspace& ws) {
        initWorkspace(ws);
        before = ws.screen.console();
        showErrorBox(ws.screen, {14, 18, 66, 20}, " The Neural Network has not been constructed yet!", 1, 1);
    }));
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.ch(14, 18), 218);  // covered by the press-any-key box
    EXPECT_EQ(s.attr(14, 18), 79);
    EXPECT_EQ(s.text(37, 18, 7), " Error ");
    EXPECT_EQ(s.attr(37, 18), 79);
    EXPECT_EQ(s.text(15, 19, 49), " The Neural Network has not been constructed yet!");
    EXPECT_EQ(s.attr(15, 19), 0x4F);
    EXPECT_EQ(s.attr(65, 19), 0x4F);
    EXPECT_EQ(s.text(28, 24, 25), "Press any key to continue");
    expectSameConsole(h.pc.console, before);
    // The press-any-key box lay on rows 23..25 from column 25 to 55, over the middle of the
    // notice, so this row is whole only if closing the box put its cells back.
    EXPECT_EQ(h.screen().text(18, 24, 45), makersNotice());
}

}  // namespace
}  // namespace morvale::test
