/*
 * Drives editLine with scripted keys and checks the resulting text, the key that ended the edit,
 * the beeps and the screen. The helper edit queues the whole script before the run starts and
 * opens a popup at a fixed place, so the tests that use it share one field position. h.wait(i) is
 * the screen as it stood after i keys had been handled, with 0 showing the field before the first.
 * A script has to finish with a key that ends the edit, or the run is reported as not ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/editor.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

using namespace keys;

// The one tone the helper edit accepts: another tone in the log fails it, whatever the test was
// about.
const Tone editorBeep{100, 250};

// The field stands at interior (3, 2) of a window whose interior starts at
// screen (11, 6): screen column 13, row 7, white on blue.
constexpr int fieldColumn = 13;
constexpr int fieldRow = 7;

// The code stays kcNone if the edit did not return.
struct Edit {
    std::string text;
    KeyCode code = kcNone;
};

// The text is edited in place inside the result, so what was typed is available however the edit
// ended. Checks that hold for any script stand here, and the rest is left to the caller.
Edit edit(Harness& h, std::string text, int width, int maxLength, EditMode mode, const std::vector<Key>& script) {
    for (const Key& key : script) h.press(key);
    Edit result{std::move(text)};
    EXPECT_TRUE(h.run([&](Workspace& ws) {
        // The frame takes column 10 and row 5, so interior (3, 2) is screen column 11 + 2 = 13 and
        // row 6 + 1 = 7.
        openPopup(ws.screen, {10, 5, 70, 12}, "", {14, 15});
        // Set after the popup is open so that the field is drawn in these colours: white 15 on
        // blue 1 is attribute 0x1F.
        setColors(ws.screen, {15, 1});
        result.code = editLine(ws.screen, result.text, width, maxLength, 3, 2, mode);
    })) << "the edit did not end";
    for (const Tone& tone : h.pc.toneLog) EXPECT_EQ(tone, editorBeep);
    // Insert mode shows a block cursor, and scripts such as Ins, "j", Enter end while it is on.
    // The underline has to be back by then.
    EXPECT_EQ(h.pc.console.cursorShape, CursorShape::underline);
    return result;
}

std::vector<Key> typed(std::string_view text) {
    std::vector<Key> script;
    for (char c : text) script.push_back(ch(c));
    return script;
}

// Takes the left script by value and extends that copy, so typed("ab") + std::vector{enter} reads
// as one sequence of keys.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Without Ins, a typed character replaces the one under the cursor. At maxLength the position
// stops: "1234567" in a field of 5 fills 12345, then 6 and 7 both replace the fifth character,
// giving 12347. A numeric field takes a point typed onto the existing point, as in "1.5", but
// beeps if another one stands elsewhere, as in "1.2.3".
TEST(EditLine, Keys) {
    // A plain key is one character, and an extended key is a 0 followed by its scan code.
    const Key ctrlA{{1}}, altX{{0, 45}}, f11{{0, 133}};
    constexpr EditMode T = EditMode::text, N = EditMode::numeric;
    const struct {
        const char* name;
        const char* start;
        // width is the number of columns on the screen, maxLength the limit of the text. The first
        // may be smaller, and the field then scrolls.
        int width, maxLength;
        EditMode mode;
        std::vector<Key> script;
        const char* text;
        KeyCode code;
        std::size_t beeps;
    } cases[] = {
        {"enter on a blank field", "", 10, 10, T, {enter}, "", kcEnter, 0},
        {"esc keeps what was typed", "", 10, 10, T, typed("ab  ") + std::vector{esc}, "ab", kcEsc, 0},
        {"overwrite at the start", "hello", 10, 10, T, {ch('j'), enter}, "jello", kcEnter, 0},
        {"insert after Ins", "hello", 10, 10, T, {insert, ch('j'), enter}, "jhello", kcEnter, 0},
        {"Ins twice is overwrite again", "hello", 10, 10, T, {insert, insert, ch('j'), enter}, "jello", kcEnter, 0},
        {"full field drops its last character", "abcde", 5, 5, T, {insert, ch('x'), enter}, "xabcd", kcEnter, 0},
        {"pos = maxLength replaces the last", "", 5, 5, T, typed("1234567") + std::vector{enter}, "12347", kcEnter, 0},
        {"insert at maxLength replaces too",
         "abcde",
         5,
         5,
         T,
         {right, right, right, right, insert, ch('x'), enter},
         "abcdx",
         kcEnter,
         0},
        {"longer text is cut", "abcdefgh", 5, 5, T, {enter}, "abcde", kcEnter, 0},
        {"backspace deletes left", "abc", 10, 10, T, {right, right, backspace, enter}, "ac", kcEnter, 0},
        {"backspace at the start beeps", "abc", 10, 10, T, {backspace, enter}, "abc", kcEnter, 1},
        {"delete under the cursor", "abc", 10, 10, T, {right, del, enter}, "ac", kcEnter, 0},
        {"delete on the pad is quiet", "", 10, 10, T, {del, enter}, "", kcEnter, 0},
        {"left moves back", "abc", 10, 10, T, {right, left, ch('x'), enter}, "xbc", kcEnter, 0},
        {"left at the start ends", "abc", 10, 10, T, {left}, "abc", kcLeft, 0},
        {"right on a space ends", "a b", 10, 10, T, {right, right}, "a b", kcRight, 0},
        {"right on the pad ends", "ab", 10, 10, T, {right, right, right}, "ab", kcRight, 0},
        {"right at the last position ends", "abcde", 5, 5, T, {right, right, right, right, right}, "abcde", kcRight, 0},
        {"shift-tab, home, end beep", "abc", 10, 10, T, {shiftTab, home, end, enter}, "abc", kcEnter, 3},
        {"unmapped keys do nothing", "abc", 10, 10, T, {ctrlA, altX, f11, enter}, "abc", kcEnter, 0},
        {"text mode takes any printable", "", 10, 10, T, typed("a-.\x82") + std::vector{enter}, "a-.\x82", kcEnter, 0},
        {"numeric: letters beep", "", 10, 10, N, typed("1a2") + std::vector{enter}, "12", kcEnter, 1},
        {"numeric: minus first only", "", 10, 10, N, typed("-5-") + std::vector{enter}, "-5", kcEnter, 1},
        {"numeric: no minus after a digit", "", 10, 10, N, typed("5-") + std::vector{enter}, "5", kcEnter, 1},
        {"numeric: one leading minus", "-5", 10, 10, N, {insert, ch('-'), enter}, "-5", kcEnter, 1},
        {"numeric: a second point beeps", "", 10, 10, N, typed("1.5.") + std::vector{enter}, "1.5", kcEnter, 1},
        {"numeric: point over the point", "1.5", 10, 10, N, {right, insert, ch('.'), enter}, "1.5", kcEnter, 0},
        {"numeric: insert a digit", "1.5", 10, 10, N, {right, insert, ch('7'), enter}, "17.5", kcEnter, 0},
        {"numeric: point with another elsewhere", "1.2.3", 10, 10, N, {right, ch('.'), enter}, "1.2.3", kcEnter, 1},
        {"numeric: space accepted", "", 10, 10, N, typed("1 2") + std::vector{enter}, "1 2", kcEnter, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each row, so the tone log and the key queue start empty.
        Harness h;
        const Edit result = edit(h, c.start, c.width, c.maxLength, c.mode, c.script);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(h.pc.toneLog.size(), c.beeps);
        // An edit that ended too early would leave keys in the queue, even if its text happened to
        // be right.
        EXPECT_EQ(h.keysLeft(), 0u);
    }
}

TEST(EditLine, ExitKeysEndQuietly) {
    const struct {
        Key key;
        KeyCode code;
    } cases[] = {
        {up, kcUp},   {down, kcDown}, {tab, kcTab},   {pageUp, kcPageUp}, {pageDown, kcPageDown},
        {f(1), kcF1}, {f(5), kcF5},   {f(10), kcF10}, {enter, kcEnter},   {esc, kcEsc},
    };
    for (const auto& c : cases) {
        Harness h;
        // The "x" overwrites the "a" first, so the expected "xb" shows that leaving by any of
        // these keys, Esc included, keeps the change.
        const Edit result = edit(h, "ab", 10, 10, EditMode::text, {ch('x'), c.key});
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.text, "xb");
        EXPECT_TRUE(h.pc.toneLog.empty());
    }
}

TEST(EditLine, FieldDrawnInTheCallersColoursWithTheCursorOnIt) {
    Harness h;
    // Right moves to position 2, the first Ins turns insert mode on and the second turns it off.
    // With Enter that makes four waits.
    edit(h, "abc", 6, 10, EditMode::text, {right, insert, insert, enter});
    const ScreenShot& start = h.wait(0);
    EXPECT_EQ(start.text(fieldColumn, fieldRow, 6), "abc   ");
    EXPECT_EQ(start.attr(fieldColumn + 5, fieldRow), 0x1F);
    EXPECT_NE(start.attr(fieldColumn + 6, fieldRow), 0x1F);  // width 6, not maxLength 10
    const struct {
        int column;
        CursorShape shape;
    } waits[] = {
        {1, CursorShape::underline},
        {2, CursorShape::underline},
        {2, CursorShape::block},  // Ins: the block shows at the next wait
        {2, CursorShape::underline},
    };
    ASSERT_EQ(h.waits().size(), std::size(waits));
    for (std::size_t i = 0; i < std::size(waits); ++i) {
        EXPECT_EQ(h.wait(i).console.cursorX, 2 + waits[i].column) << i;  // interior column of the field + pos - 1
        EXPECT_EQ(h.wait(i).console.cursorY, 2) << i;
        EXPECT_EQ(h.wait(i).console.cursorShape, waits[i].shape) << i;
    }
}

// The 15th character lands on the last column, and the 16th and 17th replace it there, so O gives
// way to P and then to Q. From wait 14 on the cursor must not move.
TEST(EditLine, FullNarrowFieldKeepsTheCursorOnItsLastColumn) {
    Harness h;
    const Edit result = edit(h, "", 15, 15, EditMode::text, typed("ABCDEFGHIJKLMNOPQ") + std::vector{enter});
    EXPECT_EQ(result.text, "ABCDEFGHIJKLMNQ");
    for (std::size_t i = 14; i < h.waits().size(); ++i) {
        EXPECT_EQ(h.wait(i).console.cursorX, 3 + 14) << i;
    }
    EXPECT_EQ(h.wait(16).text(fieldColumn, fieldRow, 15), "ABCDEFGHIJKLMNP");
}

// The field shows 40 columns of a text that may reach 80. After 40 characters the view still
// starts at the first one, with the cursor held on the last column. The 41st moves the view by
// one, and the first backspace moves it back. The cursor therefore stands in the same column at
// all four waits.
TEST(EditLine, WideTextScrollsTheFieldAndBackspaceScrollsBack) {
    const std::string forty1 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmno";
    Harness h;
    const Edit result = edit(h, "", 40, 80, EditMode::text, typed(forty1) + std::vector{backspace, backspace, enter});
    EXPECT_EQ(result.text, forty1.substr(0, 39));
    const ScreenShot& after40 = h.wait(40);
    EXPECT_EQ(after40.text(fieldColumn, fieldRow, 40), forty1.substr(0, 40));
    EXPECT_EQ(after40.console.cursorX, 3 + 39);
    const ScreenShot& after41 = h.wait(41);
    EXPECT_EQ(after41.text(fieldColumn, fieldRow, 40), forty1.substr(1, 40));  // scrolled one column
    EXPECT_EQ(after41.console.cursorX, 3 + 39);
    const ScreenShot& back1 = h.wait(42);
    EXPECT_EQ(back1.text(fieldColumn, fieldRow, 40), forty1.substr(0, 40));  // scrolled back
    EXPECT_EQ(back1.console.cursorX, 3 + 39);
    // With 39 characters left, the last column is blank and the cursor stands on it, ready for the
    // 40th.
    const ScreenShot& back2 = h.wait(43);
    EXPECT_EQ(back2.text(fieldColumn, fieldRow, 40), forty1.substr(0, 39) + " ");
    EXPECT_EQ(back2.console.cursorX, 3 + 39);
}

TEST(EditLine, BackspaceScrollsBackOnceForEveryKey) {
    Harness h;
    std::vector<Key> script = typed(std::string(45, 'x') + "yz");  // first = 8
    // 47 characters put the first visible one at 47 - 40 + 1 = 8, and three backspaces take it
    // back to 5. Typing Q as the 45th character then moves it to 6, which leaves 39 x's in front
    // of the Q.
    for (int i = 0; i < 3; ++i) script.push_back(backspace);
    const Edit result = edit(h, "", 40, 80, EditMode::text, script + std::vector{ch('Q'), enter});
    EXPECT_EQ(result.text, std::string(44, 'x') + "Q");
    const ScreenShot& last = h.wait(h.waits().size() - 1);
    EXPECT_EQ(last.text(fieldColumn, fieldRow, 40), std::string(39, 'x') + "Q");  // first = 6
}

TEST(EditLine, CursorBeyondColumn80ContinuesOnTheNextRow) {
    Harness h;
    for (char c : std::string("abcdef")) h.press(ch(c));
    h.press(enter);
    std::string text;
    // No popup is opened here, so positions are relative to the full screen. The field starts at
    // column 75: five characters bring the cursor to column 80, and the sixth takes it to column 1
    // of row 4.
    ASSERT_TRUE(h.run([&](Workspace& ws) { editLine(ws.screen, text, 10, 10, 75, 3, EditMode::text); }));
    EXPECT_EQ(h.wait(6).console.cursorX, 1);
    EXPECT_EQ(h.wait(6).console.cursorY, 4);
    EXPECT_EQ(h.wait(5).console.cursorX, 80);
    EXPECT_EQ(text, "abcdef");
}

}  // namespace
}  // namespace morvale::test
