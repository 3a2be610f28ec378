/*
 * Covers the translation of raw key characters into key codes, first in mapKey, which depends only
 * on a flag and one byte, then in readKeyCode, which takes the key from the console and switches
 * the cursor shape around the wait. An extended key arrives as a 0 followed by a scan code, so the
 * flag decides what a byte means: 72 is Up when extended and an ordinary letter when not.
 */
#include <gtest/gtest.h>

#include <map>

#include "screen/keys.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

TEST(KeyMapping, ExtendedKeysByScanCode) {
    const std::map<int, KeyCode> mapped{
        {15, kcShiftTab}, {59, kcF1},    {60, kcF2},  {61, kcF3},   {62, kcF4},       {63, kcF5},     {64, kcF6},
        {65, kcF7},       {66, kcF8},    {67, kcF9},  {68, kcF10},  {71, kcHome},     {72, kcUp},     {73, kcPageUp},
        {75, kcLeft},     {77, kcRight}, {79, kcEnd}, {80, kcDown}, {81, kcPageDown}, {82, kcInsert}, {83, kcDelete},
    };
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    // Going through all 256 codes also checks the ones that must map to nothing.
    for (int scan = 0; scan <= 255; ++scan) {
        const auto found = mapped.find(scan);
        EXPECT_EQ(mapKey(true, static_cast<std::uint8_t>(scan)), found == mapped.end() ? kcNone : found->second)
            << "scan code " << scan;  // Alt+X (45), F11 (133) and the rest give kcNone
    }
}

// Minus (45) and point (46) count as number characters along with the digits, while the slash (47)
// between them does not. At the upper end 254 is still a character and 255 gives no code.
TEST(KeyMapping, PlainCharacters) {
    const struct {
        int ch;
        KeyCode code;
    } cases[] = {
        {0, kcNone},        {1, kcNone},        {7, kcNone},        {8, kcBackspace},   {9, kcTab},
        {10, kcNone},       {13, kcEnter},      {27, kcEsc},        {31, kcNone},       {32, kcSpace},
        {33, kcOtherChar},  {44, kcOtherChar},  {45, kcNumberChar}, {46, kcNumberChar}, {47, kcOtherChar},
        {48, kcNumberChar}, {57, kcNumberChar}, {58, kcOtherChar},  {'A', kcOtherChar}, {72, kcOtherChar},
        {'z', kcOtherChar}, {127, kcOtherChar}, {128, kcOtherChar}, {254, kcOtherChar}, {255, kcNone},
    };
    for (const auto& c : cases) EXPECT_EQ(mapKey(false, static_cast<std::uint8_t>(c.ch)), c.code) << c.ch;
}

TEST(ReadKeyCode, ReportsTheKeyAndSetsTheShapes) {
    using enum CursorSetting;
    const struct {
        Key key;
        // The first setting applies while the key is awaited, the second once it has been read.
        CursorSetting during, after;
        bool extended;
        std::uint8_t ch;
        KeyCode code;
        CursorShape shapeWhileWaiting, shapeAfter;
    } cases[] = {
        {keys::ch('a'), block, hidden, false, 'a', kcOtherChar, CursorShape::block, CursorShape::hidden},
        {keys::up, normal, block, true, 72, kcUp, CursorShape::underline, CursorShape::block},
        {keys::f(10), hidden, normal, true, 68, kcF10, CursorShape::hidden, CursorShape::underline},
        {Key{{0, 133}}, unchanged, unchanged, true, 133, kcNone, CursorShape::block, CursorShape::block},
    };
    for (const auto& c : cases) {
        Harness h;
        h.press(c.key);
        KeyPress key;
        ASSERT_TRUE(h.run([&](Workspace& ws) {
            // Gives the row with unchanged settings a known shape to keep.
            showBlockCursor(ws.screen);
            // No row expects kcEsc, so the check below shows that the code is stored even when it
            // is kcNone.
            ws.screen.lastKeyCode = kcEsc;
            key = readKeyCode(ws.screen, c.during, c.after);
        }));
        EXPECT_EQ(key.extended, c.extended);
        EXPECT_EQ(key.ch, c.ch);
        EXPECT_EQ(key.code, c.code);
        EXPECT_EQ(h.ws->screen.lastKeyCode, c.code);
        EXPECT_EQ(h.wait(0).console.cursorShape, c.shapeWhileWaiting);
        EXPECT_EQ(h.pc.console.cursorShape, c.shapeAfter);
        EXPECT_TRUE(h.pc.keys.empty());  // both characters of an extended key consumed
    }
}

TEST(Beep, LogsTheTone) {
    Pc pc;
    Screen screen{pc};
    beep(screen, 100, 250);
    // The tone goes through the Screen into the log of the Pc it was built on.
    EXPECT_EQ(pc.toneLog, (std::vector<Tone>{{100, 250}}));
}

}  // namespace
}  // namespace morvale::test
