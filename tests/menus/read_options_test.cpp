/*
 * Plays scripted keys into the read-options dialog and checks the DataSelection it leaves and the
 * screen at chosen key waits. Keys are queued before the run and one wait takes one key, so the
 * number queued so far is the index of the wait that shows their result. Dialog joins the harness,
 * the selection and the accept flag, and records covered window titles under the same index.
 */
#include "menus/read_options.h"

#include <gtest/gtest.h>

#include "screen/messages.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// The dialog's interior starts at screen column 20, row 14.
std::string itemText(const ScreenShot& s, int item) { return s.text(21, 13 + item, 23); }
std::string valueText(const ScreenShot& s, int item) { return s.text(45, 13 + item, 15); }
// Looks at the label column, because the value column has 0x1F on rows that are not selected too.
// Gives 0 when no item is highlighted.
int highlightedItem(const ScreenShot& s) {
    for (int item = 1; item <= 4; ++item) {
        if (s.attr(21, 13 + item) == 0x1F) return item;
    }
    return 0;
}

struct Dialog {
    Harness h;
    DataSelection selection;
    // At each key wait, the title attribute of the window under the top one:
    // an error box waiting in pressAnyKey is covered, so its screen title
    // shows the frame attribute.
    std::vector<std::uint8_t> titleAttrBelowTop;

    Dialog() {
        // The harness's own handler is copied out before it is replaced, so the wrapper can still
        // call it. The wrapper captures this, so a Dialog must stay where it was built.
        auto wait = h.pc.host.waitForKey;
        h.pc.host.waitForKey = [this, wait](Pc& pc) {
            const PopupWindow* top = h.ws->screen.topPopup.get();
            // Recorded before the key is taken, one entry for each wait, with 0 when no window
            // lies under the top one.
            titleAttrBelowTop.push_back(top && top->previous ? top->previous->titleAttr : 0);
            wait(pc);
        };
    }
    // Returns the harness's result. The dialog's own answer goes to accepted, because a run left
    // with Esc also ends normally.
    bool run() {
        selection.firstRow = 3;  // the dialog starts from the defaults whatever it is given
        selection.yColumn = 9;
        return h.run([&](Workspace& ws) { accepted = runReadOptionsDialog(ws.screen, selection); });
    }
    bool accepted = false;
};

TEST(ReadOptions, AcceptsTheDefaultsAtOnce) {
    Dialog d;
    d.h.press(keys::enter);
    ASSERT_TRUE(d.run());
    EXPECT_EQ(d.selection.firstRow, noRangeChosen);
    EXPECT_EQ(d.selection.lastRow, 150);
    EXPECT_EQ(d.selection.firstColumn, noRangeChosen);
    EXPECT_EQ(d.selection.lastColumn, 24);
    EXPECT_EQ(d.selection.yColumn, 1);
    EXPECT_TRUE(d.accepted);
    const ScreenShot& s = d.h.wait(0);
    EXPECT_EQ(s.text(33, 13, 14), " Read Options ");
    EXPECT_EQ(s.attr(33, 13), 14);
    EXPECT_EQ(itemText(s, 1), " Accept Current Options");
    EXPECT_EQ(itemText(s, 4), " Y Variable (Column)   ");
    EXPECT_EQ(valueText(s, 2), "          ALL  ");
    EXPECT_EQ(valueText(s, 3), "          ALL  ");
    EXPECT_EQ(valueText(s, 4), "            1  ");
    EXPECT_EQ(s.attr(45, 15), 0x1F);
    EXPECT_EQ(highlightedItem(s), 1);
    EXPECT_EQ(s.attr(21, 15), 0x02);
}

TEST(ReadOptions, HighlightWrapsAndEscCancels) {
    Dialog d;
    d.h.press({keys::up, keys::down, keys::ch('P'), keys::ch('H'), keys::ch('x'), keys::esc});
    ASSERT_TRUE(d.run());
    // Shot i is taken before key i acts: up wraps from 1 to 4, down wraps back, a typed P moves
    // down and H up like the arrows, and x changes nothing.
    const int expected[] = {1, 4, 1, 2, 1, 1};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(highlightedItem(d.h.wait(i)), expected[i]) << i;
    EXPECT_FALSE(d.accepted);
    EXPECT_EQ(d.h.screen().row(13), Harness().screen().row(13));
}

struct RangeEntryCase {
    int item;  // 2 rows, 3 columns
    const char* first;
    const char* last;
    const char* outcome;  // the value shown when taken, else the message
    FrameRect box;        // when refused
};

TEST(ReadOptions, RangeEntries) {
    // Both ends count: 10 to 16 is 7 rows and is taken, 10 to 15 is 6 and is refused. The limit is
    // on the size of the range, so columns 2 to 25 pass as 24.
    const RangeEntryCase cases[] = {
        {2, "1", "150", "   1  \xC4\x1A  150  ", {}},
        {2, "10", "16", "  10  \xC4\x1A   16  ", {}},
        {2, "1", "151", "Range entered contains more than 150 rows.", {19, 19, 64, 21}},
        {2, "10", "15", "Range entered contains less than 7 rows.", {19, 19, 64, 21}},
        {2, "20", "10", "Bad range entered, try again.", {30, 19, 62, 21}},
        {2, "0", "10", "Bad range entered, try again.", {30, 19, 62, 21}},
        {2, "", "", "Bad range entered, try again.", {30, 19, 62, 21}},
        {2, "-99", "10", "Bad range entered, try again.", {30, 19, 62, 21}},  // the no-range marker typed
        {3, "2", "25", "   2  \xC4\x1A   25  ", {}},
        {3, "1", "25", "Range entered contains more than 24 columns.", {18, 20, 66, 22}},
        {3, "3", "3", "Range entered contains less than 2 columns.", {18, 20, 66, 22}},
        {3, "-1", "3", "Bad range entered, try again.", {30, 20, 62, 22}},
    };
    for (const RangeEntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + ".." + c.last);
        const std::string outcome = c.outcome;
        const bool refused = c.box.x1 != 0;
        Dialog d;
        for (int i = 1; i < c.item; ++i) d.h.press(keys::down);
        d.h.press(keys::enter).type(c.first).press(keys::enter).type(c.last).press(keys::enter);
        // For rows 1 to 151 the keys are down, Enter, 1, Enter, three digits and Enter, 8 in all,
        // so wait 8 shows the box. Read it before more keys are queued.
        const std::size_t afterEntry = d.h.keysLeft();
        if (refused) d.h.press({keys::enter, keys::esc});  // past the box, then give the entry up
        d.h.press(keys::esc);
        ASSERT_TRUE(d.run());
        const ScreenShot& s = d.h.wait(afterEntry);
        // Esc leaves the dialog here, yet a range that was taken must already be in the selection.
        const std::int16_t first = c.item == 2 ? d.selection.firstRow : d.selection.firstColumn;
        const std::int16_t last = c.item == 2 ? d.selection.lastRow : d.selection.lastColumn;
        if (refused) {
            EXPECT_EQ(s.text(c.box.x1 + 2, c.box.y1 + 1, static_cast<int>(outcome.size())), outcome);
            EXPECT_EQ(s.attr(c.box.x1 + 2, c.box.y1 + 1), 0x4F);
            EXPECT_EQ(d.titleAttrBelowTop.at(afterEntry), 67);
            EXPECT_EQ(s.attr(c.box.x1, c.box.y1), 79);
            EXPECT_EQ(first, noRangeChosen);  // Esc in the first field put the old range back
            // Two waits on, Enter has closed the box and Esc has left the entry, so the menu is
            // back.
            EXPECT_EQ(valueText(d.h.wait(afterEntry + 2), c.item), "          ALL  ");
        } else {
            EXPECT_EQ(first, std::atoi(c.first));
            EXPECT_EQ(last, std::atoi(c.last));
            EXPECT_EQ(valueText(s, c.item), outcome);
        }
    }
}

TEST(ReadOptions, EscInTheSecondFieldStartsTheEntryOver) {
    Dialog d;
    d.h.press(keys::down).press(keys::enter).type("10").press(keys::enter).type("20").press(keys::enter);
    d.h.press(keys::enter).type("3").press(keys::enter).press(keys::esc);  // restart
    const std::size_t restarted = d.h.keysLeft();
    d.h.press(keys::esc).press(keys::up).press(keys::enter);
    ASSERT_TRUE(d.run());
    // Twelve keys came before: eight set 10 to 20, four reopened the entry, typed 3 and pressed
    // Esc in the second field. The first field must be empty again and the 3 dropped.
    const ScreenShot& s = d.h.wait(restarted);
    EXPECT_EQ(s.text(32, 17, 22), "First Observation Row ");
    EXPECT_EQ(s.text(57, 17, 3), "   ");
    EXPECT_EQ(s.attr(57, 18), 0x1F);
    EXPECT_EQ(d.selection.firstRow, 10);
    EXPECT_EQ(d.selection.lastRow, 20);
}

TEST(ReadOptions, YColumnEntry) {
    Dialog d;
    // Up reaches item 4 by wrapping. The refused 0 leads back to the same field, so the 7 is typed
    // without opening the entry again.
    d.h.press(keys::up).press(keys::enter).type("0").press(keys::enter);
    const std::size_t box = d.h.keysLeft();
    d.h.press(keys::enter).type("7").press(keys::enter);
    const std::size_t shown = d.h.keysLeft();
    d.h.press(keys::enter).type("3").press(keys::esc);  // Esc keeps 7
    d.h.press(keys::down).press(keys::enter);
    ASSERT_TRUE(d.run());
    EXPECT_EQ(d.h.wait(box).text(28, 21, 37), "Value entered less than 1, try again.");
    EXPECT_EQ(d.titleAttrBelowTop.at(box), 67);
    EXPECT_EQ(d.h.wait(2).text(32, 19, 18), "Y Variable Column ");
    EXPECT_EQ(valueText(d.h.wait(shown), 4), "            7  ");
    EXPECT_EQ(d.selection.yColumn, 7);
}

}  // namespace
}  // namespace morvale::test
