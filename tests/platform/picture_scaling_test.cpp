/*
 * Checks how a picture is fitted to an area of another size. shownPictureSize chooses the size,
 * scaledPicture produces the pixels, placeTexts finds room for the labels, and withoutTexts gives
 * the picture with the labels taken out. Texts are recorded in the framebuffer besides being
 * drawn, which lets a shrunk picture write them again at full glyph size instead of shrinking
 * their pixels. The later tests share one small labelled picture.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/graphics_adapter.h"
#include "platform/picture_scaling.h"
#include "support/picture.h"

namespace morvale {
namespace {

// The largest whole factor that fits both ways wins: 4000 / 640 allows 6, but 1500 / 480 only 3,
// giving 1920 x 1440. When not even one fits, the tighter side sets the scale: 312 rows give 640 *
// 312 / 480 = 416 columns.
TEST(ShownPictureSize, WholeFactorsWhereTheyFitTheScreensShapeWhereNot) {
    const Framebuffer standard = blankFramebuffer(standardGraphicsMode);
    const Framebuffer small = blankFramebuffer(smallGraphicsMode);
    const struct {
        const char* what;
        const Framebuffer& picture;
        PictureSize area, shown;
    } cases[] = {
        {"exactly fits", standard, {640, 480}, {640, 480}},
        {"room for more than one but not two", standard, {1279, 1000}, {640, 480}},
        {"twice", standard, {1400, 960}, {1280, 960}},
        {"three times, limited by the height", standard, {4000, 1500}, {1920, 1440}},
        {"a pixel short", standard, {639, 480}, {639, 479}},
        {"80 x 24 cells of 6 x 13", standard, {480, 312}, {416, 312}},
        {"the 640 x 200 mode fills the same shape", small, {700, 500}, {640, 480}},
    };
    for (const auto& c : cases) EXPECT_EQ(shownPictureSize(c.picture, c.area), c.shown) << c.what;
}

TEST(ScaledPicture, GrowsByRepeatingEachPixel) {
    Framebuffer picture = blankFramebuffer({4, 3, 15});
    // The 12 pixels get 12 different values, so a pixel repeated from the wrong place shows up.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i);
    const Framebuffer grown = scaledPicture(picture, {12, 9});
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) ASSERT_EQ(grown.at(x, y), picture.at(x / 3, y / 3)) << x << ',' << y;
    }
}

// A line one pixel high, a grey bar with a title and a label over black.
Framebuffer labelledPicture() {
    Framebuffer picture = blankFramebuffer({96, 64, 15});
    // Drawn first, so it is the first text placed and the later ones have to make way for it.
    test::drawTextOnBar(picture, {30, 0, 65, 9, true}, 7, 32, 1, 1, "Tip");
    Canvas canvas(picture);
    setColour(canvas, 11);
    drawLine(canvas, 0, 50, 95, 50);
    setColour(canvas, 14);
    drawText(canvas, 4, 12, "Ab");
    drawText(canvas, 4, 21, "Cd");  // nine rows below: closer than a glyph once halved
    return picture;
}

TEST(PlaceTexts, MiddlesScaledOverlapsMovedToTheNearestFreeRowsBackdropFromAround) {
    const Framebuffer picture = labelledPicture();
    // Everything is halved but the 8 x 8 glyphs. The middle of "Ab" is (12, 16), which becomes (6,
    // 8); its corner would be (-2, 4), moved to column 0 and then down to row 8, the first one
    // free below "Tip".
    const std::vector<PlacedText> pixels = placeTexts(picture, {48, 32}, 8, 8);
    ASSERT_EQ(pixels.size(), 3u);
    EXPECT_EQ(pixels[0], (PlacedText{10, 0, 1, 7, "Tip"})) << "kept inside the picture";
    EXPECT_EQ(pixels[1], (PlacedText{0, 8, 14, 0, "Ab"})) << "below Tip, which it would cover at row 4";
    EXPECT_EQ(pixels[2], (PlacedText{0, 16, 14, 0, "Cd"})) << "below Ab, not over it";

    // Where no row near is free, the last one drawn covers the others.
    Framebuffer crowded = blankFramebuffer({96, 64, 15});
    Canvas canvas(crowded);
    for (int i = 0; i < 8; ++i) drawText(canvas, 0, 24, std::string(1, char('0' + i)));
    const std::vector<PlacedText> stacked = placeTexts(crowded, {12, 8}, 1, 1);
    std::vector<int> tops;
    for (const PlacedText& text : stacked) tops.push_back(text.top);
    // All eight want row 3 and try below and above in turn, further out each time. Row 7 is still
    // free, but four rows away, so the last text goes back to row 3.
    EXPECT_EQ(tops, (std::vector<int>{3, 4, 2, 5, 1, 6, 0, 3}));

    // In cells of 12 x 16 pixels, one character each.
    const std::vector<PlacedText> cells = placeTexts(picture, {8, 4}, 1, 1);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].left, 2);
    EXPECT_EQ(cells[0].top, 0);
    EXPECT_EQ(cells[1].top, 1);
    EXPECT_EQ(cells[2].top, 2);
}

TEST(ScaledPicture, ShrunkKeepsThinLinesAndWritesTextsAtFullSize) {
    const Framebuffer picture = labelledPicture();
    const Framebuffer shrunk = scaledPicture(picture, {48, 32});
    int lineRows = 0;
    for (int y = 0; y < 32; ++y) {
        int lit = 0;
        for (int x = 0; x < 48; ++x) lit += shrunk.at(x, y) == 11;
        // A row counts only when all its 48 pixels have the line's colour, so the line must be
        // unbroken and must not spread over two rows.
        lineRows += lit == 48;
    }
    EXPECT_EQ(lineRows, 1);
    for (const PlacedText& text : placeTexts(picture, {48, 32}, 8, 8)) {
        test::expectText(shrunk, text.left, text.top, text.text, text.colour, text.backdrop);
    }
}

TEST(WithoutTexts, GlyphsTakeTheirBackdropOtherPixelsStay) {
    const Framebuffer picture = labelledPicture();
    const Framebuffer erased = withoutTexts(picture);
    EXPECT_TRUE(erased.texts.empty());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const bool bar = x >= 30 && x <= 65 && y <= 9;
            // The text colours 1 and 14 are not among the expected values, so any glyph pixel left
            // over fails.
            const std::uint8_t expected = y == 50 ? 11 : bar ? 7 : 0;
            ASSERT_EQ(erased.at(x, y), expected) << x << ',' << y;
        }
    }
}

}  // namespace
}  // namespace morvale
