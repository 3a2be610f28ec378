/*
 * Draws on blank framebuffers and compares the pixels with pictures written out by hand or with a
 * rule worked out apart from the drawing code. A test wraps a Canvas round a Framebuffer, sets
 * viewport, colours or justification, draws through the canvas and then reads the framebuffer
 * itself. Drawing calls take coordinates relative to the viewport's origin while the checks use
 * screen coordinates, so expected places are often the sum of the two. Settings stay on the canvas
 * until changed, so later steps of a test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/graphics_adapter.h"
#include "support/picture.h"

namespace morvale::test {
namespace {

using Rows = std::vector<std::string>;

TEST(Canvas, StartsWithTheWholeScreenClippingAndTheLargestColour) {
    for (GraphicsMode mode : {standardGraphicsMode, smallGraphicsMode}) {
        Framebuffer picture = blankFramebuffer(mode);
        Canvas canvas(picture);
        EXPECT_EQ(maxX(canvas), mode.width - 1);
        EXPECT_EQ(maxY(canvas), mode.height - 1);
        EXPECT_EQ(largestColour(canvas), mode.maxColour);
        EXPECT_EQ(canvas.colour, mode.maxColour);
        // Viewport corners are inclusive, hence width and height less one; the last member is the
        // clipping flag.
        EXPECT_EQ(canvas.viewport, (Viewport{0, 0, mode.width - 1, mode.height - 1, true}));
    }
    // Widths are 8 pixels a character with nothing trimmed: 2 characters give 16, and the 35 of
    // the title, outer spaces included, give 280.
    EXPECT_EQ(textWidth("__"), 16);
    EXPECT_EQ(textWidth(" MORVALE - A Neural Network System "), 280);
    EXPECT_EQ(textHeight("X"), 8);
}

// Every line, in every direction: both end points, one pixel per step of the
// longer axis, each within half a pixel of the ideal line.
TEST(Lines, AreBresenhamWalksWithBothEndPoints) {
    // A single point, both directions along each axis, exact diagonals, and shallow and steep
    // slopes, so that either axis gets to be the longer one and each coordinate both rises and
    // falls.
    const int ends[][4] = {{5, 5, 5, 5},  {2, 3, 12, 3},  {12, 3, 2, 3},  {4, 1, 4, 9},  {4, 9, 4, 1},
                           {0, 0, 9, 9},  {9, 0, 0, 9},   {1, 2, 13, 7},  {13, 7, 1, 2}, {3, 1, 7, 14},
                           {7, 14, 3, 1}, {0, 14, 15, 0}, {15, 9, 0, 11}, {2, 15, 3, 0}, {0, 0, 15, 1}};
    for (const auto& e : ends) {
        SCOPED_TRACE(::testing::Message() << e[0] << "," << e[1] << " - " << e[2] << "," << e[3]);
        Framebuffer picture = blankFramebuffer({16, 16, 15});
        Canvas canvas(picture);
        setColour(canvas, 9);
        drawLine(canvas, e[0], e[1], e[2], e[3]);
        const int dx = e[2] - e[0], dy = e[3] - e[1];
        const int steps = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(picture.at(e[0], e[1]), 9);
        EXPECT_EQ(picture.at(e[2], e[3]), 9);
        // A walk of n steps lights n + 1 pixels: 1,2 - 13,7 has dx 12 and dy 5, so 13 pixels, and
        // the point 5,5 gives 1. A gap or a thickened step changes the count.
        EXPECT_EQ(countPixels(picture, 9), steps + 1);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The dx == 0 case below serves the single point, where dx and dy are both 0 and
                // neither division is possible. A vertical line has the longer dy, takes the other
                // branch and divides by that.
                if (picture.at(x, y) != 9) continue;
                // Distance along the shorter axis from the ideal line.
                const double off = std::abs(dx) >= std::abs(dy)
                                       ? (dx == 0 ? 0.0 : std::abs(e[1] + double(dy) * (x - e[0]) / dx - y))
                                       : std::abs(e[0] + double(dx) * (y - e[1]) / dy - x);
                // The bound includes 0.5 because a line can pass exactly between two pixels: 1,2 -
                // 13,7 is at y 4.5 when x is 7, and row 4 or row 5 is then equally right.
                EXPECT_LE(off, 0.5) << x << "," << y;
            }
        }
    }
}

// The unclipped canvas supplies the reference: clipping must only hide pixels, not shift the steps
// of the line that stay visible.
TEST(Lines, ShowTheSamePixelsClippedAsUnclipped) {
    Framebuffer whole = blankFramebuffer({40, 40, 15});
    Canvas wide(whole);
    Framebuffer clipped = blankFramebuffer({40, 40, 15});
    Canvas narrow(clipped);
    setViewport(narrow, 10, 12, 25, 30, true);
    for (const auto& e : std::vector<std::array<int, 4>>{
             {0, 0, 39, 39}, {39, 2, 1, 37}, {3, 20, 36, 23}, {17, 0, 19, 39}, {0, 29, 39, 13}}) {
        drawLine(wide, e[0], e[1], e[2], e[3]);
        // Taking off the viewport's origin makes both calls name the same screen points; 39,39
        // becomes 29,27 here and lands on 39,39 again once 10 and 12 are added.
        drawLine(narrow, e[0] - 10, e[1] - 12, e[2] - 10, e[3] - 12);
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x <= 25 && y >= 12 && y <= 30;
            ASSERT_EQ(clipped.at(x, y), inside ? whole.at(x, y) : 0) << x << "," << y;
        }
    }
    // Guards against a hollow pass, since two blank pictures would also agree.
    EXPECT_GT(countPixels(clipped, 15), 40);
}

// Far end points cost only the visible steps, and the visible part lies where
// the exact line crosses the screen.
TEST(Lines, WithFarEndPointsDrawOnlyTheirVisiblePart) {
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    Canvas canvas(picture);
    // The line is at x 15 when y is 0 and drifts by only 10 columns in 2147483648 rows, so all 480
    // visible rows round to column 15. That height is one more than a 32-bit int holds, so the
    // difference of the end points needs a wider type.
    drawLine(canvas, 10, -1073741824, 20, 1073741824);
    for (int y = 0; y < 480; ++y) ASSERT_EQ(picture.at(15, y), 15) << y;
    EXPECT_EQ(countPixels(picture, 15), 480);

    Framebuffer across = blankFramebuffer(standardGraphicsMode);
    Canvas flat(across);
    // The same with x as the longer axis: y is 200 at x 0, and the 640 visible columns are far too
    // few to move it to another row.
    drawLine(flat, -2147483647, 100, 2147483647, 300);
    EXPECT_EQ(countPixels(across, 15), 640);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(across.at(x, 200), 15) << x;
}

TEST(Shapes, RectangleOutlineBarAndCircle) {
    Framebuffer picture = blankFramebuffer({14, 12, 15});
    Canvas canvas(picture);
    setColour(canvas, 2);
    // The corners come in reverse order, as they do for the bar below; both shapes must cover the
    // same pixels as with the smaller corner first, and both include their corners.
    drawRectangle(canvas, 5, 4, 1, 1);
    setFillColour(canvas, 3);
    fillBar(canvas, 12, 10, 8, 8);
    setColour(canvas, 4);
    // A radius of 0 still draws one pixel, the centre.
    drawCircle(canvas, 8, 5, 0);
    // In these rows a dot is colour 0 and other colours are hexadecimal digits, so f is 15.
    EXPECT_EQ(pixelRows(picture, 0, 0, 14, 12), (Rows{
                                                    "..............",
                                                    ".22222........",
                                                    ".2...2........",
                                                    ".2...2........",
                                                    ".22222........",
                                                    "........4.....",
                                                    "..............",
                                                    "..............",
                                                    "........33333.",
                                                    "........33333.",
                                                    "........33333.",
                                                    "..............",
                                                }));

    Framebuffer round = blankFramebuffer({11, 11, 15});
    Canvas circle(round);
    // Radius 4 round 5,5 reaches columns and rows 1 to 9, which leaves a blank border where an
    // overshoot would show.
    drawCircle(circle, 5, 5, 4);
    EXPECT_EQ(pixelRows(round, 0, 0, 11, 11), (Rows{
                                                  "...........",
                                                  "....fff....",
                                                  "..ff...ff..",
                                                  "..f.....f..",
                                                  ".f.......f.",
                                                  ".f.......f.",
                                                  ".f.......f.",
                                                  "..f.....f..",
                                                  "..ff...ff..",
                                                  "....fff....",
                                                  "...........",
                                              }));
}

TEST(Viewport, MovesTheOriginClipsWhenAskedAndClearsItsOwnPixelsOnly) {
    Framebuffer picture = blankFramebuffer({12, 6, 15});
    Canvas canvas(picture);
    setFillColour(canvas, 1);
    fillBar(canvas, 0, 0, 11, 5);
    setViewport(canvas, 3, 1, 8, 4, true);
    clearViewport(canvas);
    setColour(canvas, 14);
    // Viewport row 1 is screen row 2, and only screen columns 3 to 8 of the line survive.
    drawLine(canvas, -3, 1, 20, 1);
    // The centre falls on screen pixel 3,4, in the viewport's lower left corner, so only the
    // circle's upper and right pixels, 3,3 and 4,4, remain; the other two would fall on the border
    // of 1s.
    drawCircle(canvas, 0, 3, 1);
    EXPECT_EQ(pixelRows(picture, 0, 0, 12, 6), (Rows{
                                                   "111111111111",
                                                   "111......111",
                                                   "111eeeeee111",
                                                   "111e.....111",
                                                   "111.e....111",
                                                   "111111111111",
                                               }));

    // Without clipping the origin still moves but the viewport's edges no longer cut: the line at
    // -3,-1 starts at screen 0,0. The bar covers screen columns -2 to 1 and rows 5 to 10, of which
    // the screen itself leaves two pixels.
    setViewport(canvas, 3, 1, 8, 4, false);
    setColour(canvas, 5);
    drawLine(canvas, -3, -1, 8, -1);
    setFillColour(canvas, 6);
    fillBar(canvas, -5, 4, -2, 9);
    EXPECT_EQ(pixelRows(picture, 0, 0, 12, 6), (Rows{
                                                   "555555555555",
                                                   "111......111",
                                                   "111eeeeee111",
                                                   "111e.....111",
                                                   "111.e....111",
                                                   "661111111111",
                                               }));

    // A viewport that cannot be set is ignored as a whole. The flag would give away a partial
    // change, because it is false now and true in both calls.
    const Viewport before = canvas.viewport;
    setViewport(canvas, 5, 2, 4, 3, true);   // corners the wrong way round
    setViewport(canvas, 0, 0, 12, 5, true);  // beyond the screen
    EXPECT_EQ(canvas.viewport, before);
}

// Characters 219 (full block) and 221 (left half block) show where each
// justification puts a text and which way the font's bits run.
TEST(Text, IsPlacedByItsJustificationAndDrawsOnlyItsStrokes) {
    // The text is 16 by 8 and anchored at 20,10. Centring takes off half its size, giving 12 and
    // 6; bottom puts its last row on row 10, so the first is 10 - 7 = 3.
    const struct {
        HorizontalJustification horizontal;
        VerticalJustification vertical;
        int left, top;
    } cases[] = {
        {HorizontalJustification::left, VerticalJustification::top, 20, 10},
        {HorizontalJustification::left, VerticalJustification::bottom, 20, 3},
        {HorizontalJustification::left, VerticalJustification::centre, 20, 6},
        {HorizontalJustification::centre, VerticalJustification::top, 12, 10},
        {HorizontalJustification::centre, VerticalJustification::centre, 12, 6},
    };
    for (const auto& c : cases) {
        Framebuffer picture = blankFramebuffer({40, 20, 15});
        Canvas canvas(picture);
        setFillColour(canvas, 1);
        // A background other than 0 shows whether text paints its blank pixels: they must keep
        // colour 1.
        fillBar(canvas, 0, 0, 39, 19);
        setTextJustification(canvas, c.horizontal, c.vertical);
        setColour(canvas, 14);
        drawText(canvas, 20, 10, "\xDB\xDD");
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The stroke is 12 wide, 8 for the full block and 4 for the left half of the next
                // cell. With the bits reversed those 4 would sit at the cell's right side.
                const bool stroke = y >= c.top && y < c.top + 8 && x >= c.left && x < c.left + 12;
                ASSERT_EQ(picture.at(x, y), stroke ? 14 : 1)
                    << int(c.horizontal) << int(c.vertical) << " " << x << "," << y;
            }
        }
    }
}

TEST(Text, IsClippedAtTheViewportPixelByPixel) {
    Framebuffer picture = blankFramebuffer({30, 12, 15});
    Canvas canvas(picture);
    setViewport(canvas, 10, 2, 19, 7, true);
    drawText(canvas, -4, -3, "\xDB\xDB");  // from (6, -1) to (21, 6) on the screen
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 30; ++x) {
            // The viewport cuts the text on the left, right and top, but its bottom row 7 lies
            // beyond the text, which ends at row 6.
            const bool shown = x >= 10 && x <= 19 && y >= 2 && y <= 6;
            ASSERT_EQ(picture.at(x, y), shown ? 15 : 0) << x << "," << y;
        }
    }
}

TEST(Text, IsRecordedAtItsScreenPlaceLessWhatFillsHideOfIt) {
    Framebuffer picture = blankFramebuffer({80, 40, 15});
    Canvas canvas(picture);
    setViewport(canvas, 10, 5, 79, 39, false);
    setTextJustification(canvas, HorizontalJustification::centre, VerticalJustification::top);
    setColour(canvas, 14);
    drawText(canvas, 20, 2, "ABC");  // 24 wide: from x 8 in the viewport, 18 on the screen
    setColour(canvas, 3);
    drawText(canvas, 0, 20, "D");  // left of the viewport, which does not clip
    EXPECT_EQ(picture.texts, (std::vector<PictureText>{{18, 7, 14, "ABC"}, {6, 25, 3, "D"}}));

    // On the screen this covers rows 8 to 14, while the text starts at row 7. One uncovered row is
    // enough to keep the characters.
    fillBar(canvas, 8, 3, 30, 9);  // one row short of the texts' top
    EXPECT_EQ(picture.texts[0].text, "ABC");
    // On the screen this covers columns 18 to 32. A, in 18 to 25, goes and the record's x moves to
    // 26; B, in 26 to 33, still shows one column and stays.
    fillBar(canvas, 8, 2, 22, 9);  // A in full, B but its last column
    EXPECT_EQ(picture.texts[0], (PictureText{26, 7, 14, "BC"}));
    fillBar(canvas, 24, 2, 40, 9);  // C at the end
    EXPECT_EQ(picture.texts[0], (PictureText{26, 7, 14, "B"}));
    // Clearing hides text as a bar does. D occupies screen columns 6 to 13, and the viewport
    // starts at 10, so part of it stays visible and its record survives.
    clearViewport(canvas);
    EXPECT_EQ(picture.texts, (std::vector<PictureText>{{6, 25, 3, "D"}}));
}

}  // namespace
}  // namespace morvale::test
