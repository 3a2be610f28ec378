/*
 * Walks through the title screen and the menus by scripted keys and reads off the screen which
 * item is highlighted. The table of menus gives each one's window, items and the keys that lead to
 * it, so one test body can serve all of them. The highlighted helper is strict about the whole
 * list, which makes a wrong label or a second bar fail as well as a wrong position. Most tests run
 * the full program, where shot n is the screen after n keys; the last one calls selectMenuItem
 * alone.
 */
#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "menus/menus.h"
#include "menus/program.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

using namespace keys;

TEST(Program, TitleScreenAndMainMenu) {
    Harness h;
    // With no keys queued the program cannot end by itself, so the run gives false and the first
    // wait is the main menu.
    EXPECT_FALSE(h.runProgram());
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(23, 1, 35), " MORVALE - A Neural Network System ");
    EXPECT_EQ(s.attr(23, 1), 113);
    EXPECT_EQ(s.ch(1, 1), 201);
    EXPECT_EQ(s.attr(1, 1), 7);
    EXPECT_EQ(s.text(18, 24, 45), makersNotice());
    EXPECT_EQ(s.attr(18, 24), 9);
    EXPECT_EQ(s.text(30, 9, 22), " Data Manipulation    ");
    EXPECT_EQ(s.attr(30, 9), 0x1F);
    EXPECT_EQ(s.attr(30, 10), 0x02);
}

// The right edge is not stored, as the windows are all 26 columns wide and it is always left + 25.
struct Menu {
    const char* name;
    std::vector<Key> path;  // from the start of the program
    std::span<const MenuItem> items;
    int left, top, bottom;
};

const Menu menus[] = {
    {"main", {}, mainMenuItems, 28, 7, 13},
    {"data", {enter}, dataMenuItems, 36, 10, 15},
    {"construction", {down, enter}, constructionMenuItems, 36, 11, 19},
    {"analysis", {down, down, enter}, analysisMenuItems, 36, 12, 20},
};

const Menu& mainMenu = menus[0];
const Menu& constructionMenu = menus[2];

// The item under the highlight bar of a menu that is on screen, 0 when the
// menu does not show exactly one highlighted item over its full list.
int highlighted(const ScreenShot& s, const Menu& menu) {
    int found = 0;
    for (int n = 1; n <= static_cast<int>(menu.items.size()); ++n) {
        // A blank row follows the top border, so item 1 is on top + 2: row 9 for the main menu,
        // whose border is on row 7.
        const int row = menu.top + 1 + n;
        if (s.text(menu.left + 2, row, 22) != menu.items[static_cast<std::size_t>(n - 1)].label) return 0;
        const std::uint8_t attr = s.attr(menu.left + 2, row);
        if (attr == 0x1F) {
            if (found) return 0;
            found = n;
        } else if (attr != 0x02) {
            // An item has to be either highlighted or in the normal colour; a third attribute
            // means that something else was drawn over the list.
            return 0;
        }
    }
    return found;
}

TEST(Menus, WindowsFrameTheirItems) {
    for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.name);
        Harness h;
        for (const Key& key : menu.path) h.press(key);
        h.runProgram();
        // The path leaves the program waiting in the menu under test, so the last shot shows it as
        // it opens.
        const ScreenShot& s = h.waits().back();
        EXPECT_EQ(highlighted(s, menu), 1);
        EXPECT_EQ(s.ch(menu.left, menu.top), 201);
        EXPECT_EQ(s.ch(menu.left + 25, menu.bottom), 188);
        EXPECT_EQ(s.ch(menu.left + 1, menu.top), 205);  // no title
        EXPECT_EQ(s.attr(menu.left, menu.top), 15);
        EXPECT_EQ(s.text(menu.left + 1, menu.top + 1, 24), std::string(24, ' '));
        EXPECT_EQ(s.attr(menu.left + 24, menu.bottom - 1), 0x02);
        EXPECT_EQ(s.console.cursorShape, CursorShape::hidden);
    }
}

// Up from the first item goes to the last, Down from there back to the first, and one more Down to
// the second. The shots are counted from the length of the path, because the keys that open the
// menu take waits of their own.
TEST(Menus, BarWrapsAroundInEveryMenu) {
    for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.name);
        Harness h;
        for (const Key& key : menu.path) h.press(key);
        h.press({up, down, down});
        h.runProgram();
        const std::size_t start = menu.path.size();
        EXPECT_EQ(highlighted(h.wait(start), menu), 1);
        EXPECT_EQ(highlighted(h.wait(start + 1), menu), static_cast<int>(menu.items.size()));
        EXPECT_EQ(highlighted(h.wait(start + 2), menu), 1);
        EXPECT_EQ(highlighted(h.wait(start + 3), menu), 2);
    }
}

TEST(Menus, PlainHAndPMoveLikeUpAndDownOtherKeysDoNothing) {
    const struct {
        Key key;
        int item;  // highlighted after the key, starting from item 1
    } steps[] = {
        {ch('H'), 3}, {ch('P'), 1}, {ch('P'), 2}, {left, 2}, {right, 2},   {ch('h'), 2},      {ch('p'), 2},
        {ch('K'), 2}, {ch('M'), 2}, {home, 2},    {f(1), 2}, {ch(' '), 2}, {Key{{0, 72}}, 1},
    };
    Harness h;
    for (const auto& step : steps) h.press(step.key);
    h.runProgram();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(highlighted(h.wait(i + 1), mainMenu), steps[i].item) << "step " << i;
    }
}

TEST(Menus, SubmenuRemembersItsChoiceUntilLeft) {
    Harness h;
    // 'x' dismisses whatever Output Comparison may show, or does nothing in the menu.
    h.press({down, enter, down, down, enter, ch('x'), esc, enter});
    // Shot 2 is the submenu just opened, shot 4 has its third item highlighted, shot 6 follows the
    // command, shot 7 follows Esc and shot 8 is the second visit.
    h.runProgram();
    const ScreenShot& covered = h.wait(2);
    EXPECT_EQ(highlighted(covered, constructionMenu), 1);
    EXPECT_EQ(covered.ch(28, 7), 218);  // the main menu below turns single-line
    EXPECT_EQ(highlighted(h.wait(4), constructionMenu), 3);
    EXPECT_EQ(highlighted(h.wait(6), constructionMenu), 3);  // back from the command
    EXPECT_EQ(h.wait(6).text(38, 15, 22), " Output Comparison    ");

    const ScreenShot& back = h.wait(7);  // after Esc
    EXPECT_EQ(highlighted(back, mainMenu), 2);
    EXPECT_EQ(back.ch(28, 7), 201);
    // Column 61, row 19 was the lower right corner of the submenu's window, outside the main
    // menu's own frame.
    EXPECT_EQ(back.ch(61, 19), ' ');  // the submenu's window is gone
    EXPECT_EQ(back.text(18, 24, 45), makersNotice());
    EXPECT_EQ(h.ws->menu.constructionChoice, 1);

    EXPECT_EQ(highlighted(h.wait(8), constructionMenu), 1);  // a new visit starts at the first item
}

// The first Esc leaves the submenu and the second the program. Four waits for four keys mean that
// no question was asked before the end.
TEST(Menus, EscInTheMainMenuEndsTheProgramAtOnce) {
    Harness h;
    h.press({down, enter, esc, esc});
    EXPECT_TRUE(h.runProgram());
    EXPECT_EQ(h.ws->menu.mainChoice, 0);
    EXPECT_EQ(h.waits().size(), 4u);
}

TEST(SelectMenuItem, ReturnsTheChoiceOrZero) {
    const struct {
        std::vector<Key> script;
        std::int16_t remembered, result;
    } cases[] = {
        {{enter}, 2, 2},
        {{down, enter}, 5, 1},
        {{up, up, enter}, 1, 4},
        {{esc}, 3, 0},
    };
    for (const auto& c : cases) {
        Harness h;
        for (const Key& key : c.script) h.press(key);
        // Starts at -1, which is no possible choice, so a result that was never set cannot pass
        // for the 0 of Esc.
        std::int16_t result = -1;
        ASSERT_TRUE(h.run([&](Workspace& ws) {
            // The window has the place of the construction menu, so highlighted can check it with
            // that menu's entry. Its five items explain the results: Down from 5 gives 1, and two
            // Ups from 1 give 4.
            openPopup(ws.screen, {36, 11, 61, 19}, "", {113, 15});
            result = selectMenuItem(ws.screen, constructionMenuItems, c.remembered);
        }));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(highlighted(h.wait(0), constructionMenu), c.remembered);
    }
}

}  // namespace
}  // namespace morvale::test
