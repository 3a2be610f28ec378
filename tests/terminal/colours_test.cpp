/*
 * Checks how PC text colours become terminal colour numbers and escape sequences at three colour
 * depths, and how the depth is chosen. An attribute byte holds the foreground in its low four bits
 * and the background in the next three. The PC and the terminal swap the bits for red and blue, so
 * the expected numbers differ from the attribute's digits. The tables go from the numbers to the
 * sequences built on them, for attributes and then for free pairs of colours.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "terminal/colours.h"

namespace morvale {
namespace {

using enum ColourDepth;

// For 0x0E the foreground 14 is binary 1110; swapping its lowest bit with bit 2 gives 1011, which
// is 11. With eight colours the brightness bit moves into bold, leaving 3 and true.
TEST(TerminalColours, PcColoursInTerminalOrder) {
    const std::tuple<int, ColourDepth, IndexedColours> cases[] = {
        {0x07, sixteen, {7, 0, false}},  {0x1F, sixteen, {15, 4, false}}, {0x4F, sixteen, {15, 1, false}},
        {0x71, sixteen, {4, 7, false}},  {0x0E, sixteen, {11, 0, false}}, {0x06, sixteen, {3, 0, false}},
        {0x03, sixteen, {6, 0, false}},  {0x30, sixteen, {0, 6, false}},  {0x60, sixteen, {0, 3, false}},
        {0x09, sixteen, {12, 0, false}}, {0x08, sixteen, {8, 0, false}},  {0x2C, sixteen, {9, 2, false}},
        {0xCF, sixteen, {15, 1, false}},  // the blink bit is ignored
        {0x0E, eight, {3, 0, true}},     {0x09, eight, {4, 0, true}},     {0x1F, eight, {7, 4, true}},
        {0x07, eight, {7, 0, false}},    {0x08, eight, {0, 0, true}},     {0x43, eight, {6, 1, false}},
    };
    for (const auto& [attr, depth, expected] : cases) {
        const IndexedColours got = indexedColours(static_cast<std::uint8_t>(attr), depth);
        EXPECT_EQ(got, expected) << "attr " << attr << ": " << got.foreground << ',' << got.background << ','
                                 << got.bold;
    }
}

TEST(TerminalColours, AllSixteenForegroundsStayDistinct) {
    for (ColourDepth depth : {eight, sixteen}) {
        std::set<std::pair<int, bool>> seen;
        for (int colour = 0; colour < 16; ++colour) {
            const IndexedColours c = indexedColours(static_cast<std::uint8_t>(colour), depth);
            // With eight colours the number alone repeats, as PC colours 1 and 9 both give 4, so
            // it is compared together with bold.
            EXPECT_TRUE(seen.insert({c.foreground, c.bold}).second) << colour;
        }
    }
    std::set<std::string> sequences;
    for (int colour = 0; colour < 16; ++colour) {
        sequences.insert(colourSequence(static_cast<std::uint8_t>(colour), trueColour));
    }
    EXPECT_EQ(sequences.size(), 16u);
}

TEST(TerminalColours, SequencesSetBothColoursFromAReset) {
    // Bright foregrounds count from 90 and plain ones from 30, so 15 gives 97; background 4 gives
    // 44. The leading 0 clears bold left over from an earlier sequence.
    EXPECT_EQ(colourSequence(0x1F, sixteen), "\x1b[0;97;44m");
    EXPECT_EQ(colourSequence(0x07, sixteen), "\x1b[0;37;40m");
    EXPECT_EQ(colourSequence(0x4E, eight), "\x1b[0;1;33;41m");
    EXPECT_EQ(colourSequence(0x1E, trueColour), "\x1b[0;38;2;255;255;85;48;2;0;0;170m");
    // The top bit is dropped, so the background is colour 7, not 15. Colour 6 is brown, with its
    // green at half of 170.
    EXPECT_EQ(colourSequence(0xF6, trueColour), "\x1b[0;38;2;170;85;0;48;2;170;170;170m");
}

// Here the background is a full colour from 0 to 15 instead of three attribute bits, so 9 becomes
// terminal colour 12 and, counted from 100, 104.
TEST(TerminalColours, PairsOfAnyTwoColoursForPictures) {
    const std::tuple<int, int, ColourDepth, const char*> cases[] = {
        {15, 9, sixteen, "\x1b[0;97;104m"},  // bright backgrounds where the terminal has them
        {7, 8, sixteen, "\x1b[0;37;100m"},
        {8, 0, eight, "\x1b[0;1;30;40m"},  // dark grey: bold black, never yellow
        {7, 8, eight, "\x1b[0;37;40m"},    // ... and as a background black
        {14, 12, eight, "\x1b[0;1;33;41m"},
        {3, 6, eight, "\x1b[0;36;43m"},
        {11, 14, trueColour, "\x1b[0;38;2;85;255;255;48;2;255;255;85m"},
    };
    for (const auto& [foreground, background, depth, expected] : cases) {
        EXPECT_EQ(colourPairSequence(foreground, background, depth), expected) << foreground << ',' << background;
    }
}

// A recognised first value wins even over a count of 8; otherwise 16 or more colours give sixteen,
// and 8 or an unknown -1 give eight.
TEST(TerminalColours, DepthFromColortermAndTheDescription) {
    const std::tuple<const char*, int, ColourDepth> cases[] = {
        {"truecolor", 8, trueColour}, {"24bit", 256, trueColour}, {nullptr, 256, sixteen}, {"", 16, sixteen},
        {nullptr, 8, eight},          {nullptr, -1, eight},       {"yes", 8, eight},
    };
    for (const auto& [colorterm, colours, expected] : cases) {
        // Streaming a null character pointer is undefined, hence the substitute word.
        EXPECT_EQ(colourDepthFor(colorterm, colours), expected) << (colorterm ? colorterm : "unset") << ' ' << colours;
    }
}

}  // namespace
}  // namespace morvale
