/*
 * Checks the conversions between PC character codes, Unicode and UTF-8. Every code has a glyph to
 * show, but the way back covers only codes from 32 up, because lower ones would act as control
 * keys.
 */
#include <gtest/gtest.h>

#include <set>

#include "terminal/cp437.h"

namespace morvale {
namespace {

TEST(Cp437, GlyphsAsThePcShowedThem) {
    const std::pair<int, char32_t> glyphs[] = {
        {0, U' '},   {1, U'☺'},   {2, U'☻'},   {3, U'♥'},   {8, U'◘'},   {13, U'♪'},  {24, U'↑'},
        {25, U'↓'},  {26, U'→'},  {27, U'←'},  {31, U'▼'},  {32, U' '},  {65, U'A'},  {126, U'~'},
        {127, U'⌂'}, {128, U'Ç'}, {130, U'é'}, {176, U'░'}, {179, U'│'}, {186, U'║'}, {187, U'╗'},
        {188, U'╝'}, {191, U'┐'}, {192, U'└'}, {196, U'─'}, {200, U'╚'}, {201, U'╔'}, {205, U'═'},
        {217, U'┘'}, {218, U'┌'}, {219, U'█'}, {224, U'α'}, {227, U'π'}, {254, U'■'}, {255, U' '},
    };
    for (const auto& [code, glyph] : glyphs) {
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), glyph) << code;
    }
}

TEST(Cp437, EveryCodeHasItsOwnPrintableGlyph) {
    std::set<char32_t> seen;
    // The counter is an int because an eight-bit one would wrap to 0 and never reach 256.
    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_FALSE(glyph < 32 || (glyph >= 127 && glyph < 160)) << code;  // never a control character
        // Codes 0 and 32 both show a space, so the blanks are left out of the uniqueness check.
        if (code != 0 && code != 32 && code != 255) {
            EXPECT_TRUE(seen.insert(glyph).second) << code;
        }
    }
}

TEST(Cp437, TypedCharactersMapBackAboveTheControlCodes) {
    // Stops at 254; code 255 is checked below through the no-break space.
    for (int code = 32; code < 255; ++code) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
    }
    EXPECT_EQ(unicodeToCp437(U'\u00A0'), 255);
    EXPECT_EQ(unicodeToCp437(U'☺'), std::nullopt);  // would be Ctrl+A
    EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(U'\t'), std::nullopt);
}

// One case for each encoded length from one to four bytes: U+00E9 splits into 00011 and 101001,
// giving C3 and A9.
TEST(Cp437, Utf8Encoding) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {U'é', "\xc3\xa9"},
        {U'─', "\xe2\x94\x80"},
        {U'\U0001F600', "\xf0\x9f\x98\x80"},
    };
    for (const auto& [character, bytes] : cases) {
        std::string out;
        appendUtf8(out, character);
        EXPECT_EQ(out, bytes);
    }
}

}  // namespace
}  // namespace morvale
