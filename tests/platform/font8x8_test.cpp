/*
 * Checks the 8 by 8 glyph table by a few exact pictures and by rules that whole groups of
 * characters must keep, such as distinct shapes, a common baseline and lines that join across
 * cells. The helpers at the top read single pixels and count them; the box drawing tests add edge
 * masks and a flood fill on top of those, driven by one table of which lines leave which glyph.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <queue>
#include <string_view>

#include "platform/font8x8.h"

namespace morvale {
namespace {

// Each glyph is eight bytes, top row first, with the highest bit as the leftmost column. Row 0 of
// A, 00011000, therefore lights columns 3 and 4. Column and row must be 0 to 7.
bool lit(int code, int column, int row) {
    return (font8x8[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)] & (0x80u >> column)) != 0;
}

int litCount(int code) {
    int count = 0;
    for (const std::uint8_t row : font8x8[static_cast<std::size_t>(code)]) count += std::popcount(row);
    return count;
}

TEST(Font8x8, BlanksAndBlocks) {
    for (const int blank : {0, 32, 255}) EXPECT_EQ(litCount(blank), 0) << blank;
    const std::pair<std::size_t, std::array<std::uint8_t, 8>> blocks[] = {
        {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full
        {220, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // lower half
        {221, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // left half
        {222, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},  // right half
        {223, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},  // upper half
    };
    for (const auto& [code, rows] : blocks) EXPECT_EQ(font8x8[code], rows) << code;
}

TEST(Font8x8, LettersAsDrawn) {
    const std::array<std::uint8_t, 8> capitalA = {
        0b00011000, 0b00100100, 0b01000010, 0b01000010, 0b01111110, 0b01000010, 0b01000010, 0b00000000,
    };
    EXPECT_EQ(font8x8['A'], capitalA);
    const std::array<std::uint8_t, 8> smallG = {
        0b00000000, 0b00000000, 0b00111110, 0b01000010, 0b01000010, 0b00111110, 0b00000010, 0b01111100,
    };
    EXPECT_EQ(font8x8['g'], smallG);
}

TEST(Font8x8, EveryPrintingCharacterHasItsOwnPicture) {
    std::map<std::array<std::uint8_t, 8>, int> seen;
    for (int code = 0; code < 256; ++code) {
        // These three are blank and would count as duplicates of each other.
        if (code == 0 || code == 32 || code == 255) continue;
        EXPECT_GT(litCount(code), 0) << code;
        // On a duplicate, emplace keeps the earlier entry and where points to it, so the message
        // can name both codes.
        const auto [where, fresh] = seen.emplace(font8x8[static_cast<std::size_t>(code)], code);
        EXPECT_TRUE(fresh) << code << " looks like " << where->second;
    }
}

TEST(Font8x8, TextStandsOnOneBaselineWithAGapToTheRight) {
    const std::string_view descenders = "gjpqy";
    for (int code = 0; code < 128; ++code) {
        const bool letterOrDigit =
            (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
        if (!letterOrDigit) continue;
        const auto& rows = font8x8[static_cast<std::size_t>(code)];
        for (const std::uint8_t row : rows)
            EXPECT_EQ(row & 1u, 0u) << char(code) << ": the rightmost column stays blank";
        // Row 6 is the baseline: each letter and digit must have a pixel there, and only the
        // descenders may go on into row 7. For example, g has 01111100 in row 7, where A has
        // nothing.
        EXPECT_NE(rows[6], 0) << char(code);
        const bool descends = descenders.find(char(code)) != std::string_view::npos;
        EXPECT_EQ(rows[7] != 0, descends) << char(code);
    }
}

// How a line leaves a cell through one edge: not at all, single or double.
enum Line { none, single, twin };

struct BoxGlyph {
    int code;
    Line up, down, left, right;
};

// Codes 179 to 218, one entry each. Code 181, for instance, is a single line up and down with a
// double line to the left.
constexpr BoxGlyph boxGlyphs[] = {
    {179, single, single, none, none},     {180, single, single, single, none}, {181, single, single, twin, none},
    {182, twin, twin, single, none},       {183, none, twin, single, none},     {184, none, single, twin, none},
    {185, twin, twin, twin, none},         {186, twin, twin, none, none},       {187, none, twin, twin, none},
    {188, twin, none, twin, none},         {189, twin, none, single, none},     {190, single, none, twin, none},
    {191, none, single, single, none},     {192, single, none, none, single},   {193, single, none, single, single},
    {194, none, single, single, single},   {195, single, single, none, single}, {196, none, none, single, single},
    {197, single, single, single, single}, {198, single, single, none, twin},   {199, twin, twin, none, single},
    {200, twin, none, none, twin},         {201, none, twin, none, twin},       {202, twin, none, twin, twin},
    {203, none, twin, twin, twin},         {204, twin, twin, none, twin},       {205, none, none, twin, twin},
    {206, twin, twin, twin, twin},         {207, single, none, twin, twin},     {208, twin, none, single, single},
    {209, none, single, twin, twin},       {210, none, twin, single, single},   {211, twin, none, none, single},
    {212, single, none, none, twin},       {213, none, single, none, twin},     {214, none, twin, none, single},
    {215, twin, twin, single, single},     {216, single, single, twin, twin},   {217, single, none, single, none},
    {218, none, single, none, single},
};

// The pixels along one edge, as a mask of the eight positions from the left or the top.
unsigned edgeMask(int code, bool vertical, int at) {
    // With vertical set, at is a column and the walk goes down the rows; otherwise at is a row and
    // the walk goes across. The first position takes the highest bit either way, so one set of
    // expected masks serves all four edges.
    unsigned mask = 0;
    for (int along = 0; along < 8; ++along) {
        if (vertical ? lit(code, at, along) : lit(code, along, at)) mask |= 0x80u >> along;
    }
    return mask;
}

// A single line crosses at position 3, mask 0x10, and a double one at positions 2 and 4, mask
// 0x28. Fixed positions are what make any two neighbouring glyphs join.
unsigned expectedMask(Line line) {
    switch (line) {
    case none: return 0;
    case single: return 0x80u >> 3;
    case twin: return (0x80u >> 2) | (0x80u >> 4);
    }
    return 0;
}

TEST(Font8x8, BoxDrawingLinesMeetTheirNeighboursAtTheEdges) {
    for (const BoxGlyph& box : boxGlyphs) {
        EXPECT_EQ(edgeMask(box.code, false, 0), expectedMask(box.up)) << box.code << " top";
        EXPECT_EQ(edgeMask(box.code, false, 7), expectedMask(box.down)) << box.code << " bottom";
        EXPECT_EQ(edgeMask(box.code, true, 0), expectedMask(box.left)) << box.code << " left";
        EXPECT_EQ(edgeMask(box.code, true, 7), expectedMask(box.right)) << box.code << " right";
    }
}

// Pixels reachable from the first lit one, stepping up, down, left and right.
int connectedCount(int code) {
    std::array<std::array<bool, 8>, 8> seen{};  // [row][column]
    std::queue<std::pair<int, int>> todo;
    // Both loops stop as soon as a start is queued. A blank glyph queues none and gives 0.
    for (int row = 0; row < 8 && todo.empty(); ++row) {
        for (int column = 0; column < 8 && todo.empty(); ++column) {
            if (lit(code, column, row)) todo.emplace(column, row);
        }
    }
    int count = 0;
    while (!todo.empty()) {
        const auto [column, row] = todo.front();
        todo.pop();
        // Neighbours are queued unchecked, so this bounds test has to come before seen and the
        // font are indexed.
        if (column < 0 || column > 7 || row < 0 || row > 7) continue;
        bool& visited = seen[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        // A pixel can be queued by several neighbours; the visited mark counts it once and ends
        // the walk.
        if (visited || !lit(code, column, row)) continue;
        visited = true;
        ++count;
        todo.emplace(column + 1, row);
        todo.emplace(column - 1, row);
        todo.emplace(column, row + 1);
        todo.emplace(column, row - 1);
    }
    return count;
}

TEST(Font8x8, SingleLinesHaveNoGaps) {
    for (const BoxGlyph& box : boxGlyphs) {
        // Glyphs with a double line are left out, as its two strokes run apart and need not touch.
        const bool singleOnly = box.up != twin && box.down != twin && box.left != twin && box.right != twin;
        if (singleOnly) {
            // If the piece round the first lit pixel holds as many pixels as the glyph, there is
            // no second piece.
            EXPECT_EQ(connectedCount(box.code), litCount(box.code)) << box.code;
        }
    }
}

TEST(Font8x8, ShadesTileWithoutSeams) {
    const std::pair<int, int> shades[] = {{176, 16}, {177, 32}, {178, 48}};  // a quarter, half, three quarters lit
    for (const auto& [code, litPixels] : shades) {
        EXPECT_EQ(litCount(code), litPixels) << code;
        const auto& rows = font8x8[static_cast<std::size_t>(code)];
        for (std::size_t row = 0; row < 8; ++row) {
            // The remainder wraps round the cell, comparing row 7 with row 1, so the pattern also
            // carries on into the cell below.
            EXPECT_EQ(rows[row], rows[(row + 2) % 8]) << code << " repeats every two rows";
            // Rotating by 4 swaps the halves of the row, so equality means columns 0 to 3 match 4
            // to 7.
            EXPECT_EQ(rows[row], std::rotl(rows[row], 4)) << code << " repeats every four columns";
        }
    }
}

}  // namespace
}  // namespace morvale
