/*
 * Sets pixels of a Framebuffer through a Canvas, with coordinates counted from the viewport's
 * upper left corner. Lines, circles and fills build a PixelArea on entry; it fixes the visible
 * rectangle for that call, and its plot turns relative positions into indexes of the pixel array.
 * Fills also trim the picture's list of texts, which lines and circles leave alone. The setters
 * change canvas state only, so they affect later calls and no pixel already drawn.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "platform/canvas_pixels.h"

namespace morvale {

namespace {

// Exact for any int coordinates: the products of two spans need more than 64 bits.
using Wide = __int128;

// C++ division cuts toward zero, so an inexact quotient of operands with opposite signs is lowered
// by one: -7 / 2 gives -3 and becomes -4. The denominator must not be zero.
Wide floorDivide(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
}

// The k-range of 0..span whose coordinate start + step * k lies in low..high.
std::pair<long long, long long> stepsInside(long long start, int step, long long span, int low, int high) {
    // step must be 1 or -1. Start -5, step 1, span 20 and 0..9 give 5..14; start 12 with step -1
    // gives 3..12. A line that misses low..high gets first > last, so the caller's loop does
    // nothing.
    long long first = step > 0 ? low - start : start - high;
    long long last = step > 0 ? high - start : start - low;
    return {std::max(first, 0LL), std::min(last, span)};
}

// The characters of texts that a fill of the screen rectangle hides wholly
// are no longer texts of the picture: at its start or end they are cut off,
// and a text hidden in full is forgotten.
void forgetCoveredText(Framebuffer& picture, int left, int top, int right, int bottom) {
    for (PictureText& text : picture.texts) {
        if (text.top < top || text.top + fontCellSize - 1 > bottom) continue;
        const int count = static_cast<int>(text.text.size());
        const auto hidden = [&](int i) {
            const int x = text.left + i * fontCellSize;
            return x >= left && x + fontCellSize - 1 <= right;
        };
        int first = 0;
        while (first < count && hidden(first)) ++first;
        int last = count;
        while (last > first && hidden(last - 1)) --last;
        // Characters hidden between visible ones stay in the string. With five characters at left
        // 0 and a fill over columns 0..15, the first two go and left becomes 16, so the rest keep
        // their columns.
        text.text = text.text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
        text.left += first * fontCellSize;
    }
    // Erased after the loop, as removing entries inside it would invalidate its iterators.
    std::erase_if(picture.texts, [](const PictureText& text) { return text.text.empty(); });
}

// Every visible pixel of the rectangle, corners in any order.
void fillArea(Canvas& canvas, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    PixelArea area(canvas);
    const int left = std::max(std::min(x1, x2), area.left());
    const int right = std::min(std::max(x1, x2), area.right());
    const int top = std::max(std::min(y1, y2), area.top());
    const int bottom = std::min(std::max(y1, y2), area.bottom());
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) area.plot(x, y, colour);
    }
    // The texts are listed in screen coordinates, so the viewport's origin is added back.
    forgetCoveredText(canvas.picture, left + canvas.viewport.x1, top + canvas.viewport.y1, right + canvas.viewport.x1,
                      bottom + canvas.viewport.y1);
}

}  // namespace

Canvas::Canvas(Framebuffer& target)
    : picture(target),
      colour(target.maxColour),
      fillColour(target.maxColour),
      viewport{0, 0, target.width - 1, target.height - 1, true} {}

PixelArea::PixelArea(Canvas& canvas) : picture_(canvas.picture) {
    const Viewport& view = canvas.viewport;
    originX_ = view.x1;
    originY_ = view.y1;
    int left = 0, top = 0, right = picture_.width - 1, bottom = picture_.height - 1;
    // Without clipping the framebuffer's edges are still the limit. For a viewport over columns
    // 100..199 of a 640 wide picture the relative range is 0..99 when it clips and -100..539 when
    // it does not.
    if (view.clip) {
        left = std::max(left, view.x1), top = std::max(top, view.y1);
        right = std::min(right, view.x2), bottom = std::min(bottom, view.y2);
    }
    left_ = left - originX_, right_ = right - originX_;
    top_ = top - originY_, bottom_ = bottom - originY_;
}

void PixelArea::plot(long long x, long long y, std::uint8_t colour) {
    // Tested before the casts below: outside this range the index could land in another row or
    // beyond the array.
    if (x < left_ || x > right_ || y < top_ || y > bottom_) return;
    picture_.pixels[static_cast<std::size_t>(y + originY_) * static_cast<std::size_t>(picture_.width) +
                    static_cast<std::size_t>(x + originX_)] = colour;
}

std::uint8_t largestColour(const Canvas& canvas) { return canvas.picture.maxColour; }
int maxX(const Canvas& canvas) { return canvas.picture.width - 1; }
int maxY(const Canvas& canvas) { return canvas.picture.height - 1; }

int textWidth(std::string_view text) { return fontCellSize * static_cast<int>(text.size()); }
int textHeight(std::string_view) { return fontCellSize; }

void setViewport(Canvas& canvas, int x1, int y1, int x2, int y2, bool clip) {
    if (x1 < 0 || y1 < 0 || x2 < x1 || y2 < y1 || x2 > maxX(canvas) || y2 > maxY(canvas)) return;
    canvas.viewport = {x1, y1, x2, y2, clip};
}

void clearViewport(Canvas& canvas) {
    const Viewport& view = canvas.viewport;
    // The corners are relative to the viewport: one over columns 100..199 is filled from 0 to 99.
    fillArea(canvas, 0, 0, view.x2 - view.x1, view.y2 - view.y1, 0);
}

// Only the low four bits count, so 17 becomes 1.
void setColour(Canvas& canvas, int colour) { canvas.colour = static_cast<std::uint8_t>(colour & 15); }
void setFillColour(Canvas& canvas, int colour) { canvas.fillColour = static_cast<std::uint8_t>(colour & 15); }

// Along the major axis every step k of 0..span sets one pixel whose minor
// offset is k * minorSpan / span rounded, halves away from the start: the
// pixels of Bresenham's walk, computed for the visible steps only.
void drawLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
    PixelArea area(canvas);
    // Widened before subtracting, because the distance between two ints can exceed an int.
    const long long dx = std::abs(static_cast<long long>(x2) - x1);
    const long long dy = std::abs(static_cast<long long>(y2) - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long span = xMajor ? dx : dy;
    const long long minorSpan = xMajor ? dy : dx;
    // A single point has no major axis, and the rounding below would divide by zero.
    if (span == 0) {
        area.plot(x1, y1, canvas.colour);
        return;
    }
    // Only the major axis is cut here; plot drops the steps whose minor coordinate is outside.
    const auto [first, last] = xMajor ? stepsInside(x1, sx, span, area.left(), area.right())
                                      : stepsInside(y1, sy, span, area.top(), area.bottom());
    for (long long k = first; k <= last; ++k) {
        // Each k is computed on its own, so skipping hidden steps shifts no pixel. From (0,0) to
        // (4,2) the offsets are 0, 1, 1, 2, 2; drawn from (4,2) back, the line passes (1,0)
        // instead of (1,1).
        const auto minor = static_cast<long long>(floorDivide(Wide{2} * k * minorSpan + span, Wide{2} * span));
        if (xMajor) {
            area.plot(x1 + sx * k, y1 + sy * minor, canvas.colour);
        } else {
            area.plot(x1 + sx * minor, y1 + sy * k, canvas.colour);
        }
    }
}

void drawRectangle(Canvas& canvas, int x1, int y1, int x2, int y2) {
    drawLine(canvas, x1, y1, x2, y1);
    drawLine(canvas, x2, y1, x2, y2);
    drawLine(canvas, x2, y2, x1, y2);
    drawLine(canvas, x1, y2, x1, y1);
}

// The midpoint walk over one eighth of the circle, mirrored into the others.
void drawCircle(Canvas& canvas, int x, int y, int radius) {
    PixelArea area(canvas);
    int dx = radius;
    int dy = 0;
    // The sign of error tells whether dx can stay for the next dy. Radius 3 starts at -2 and
    // visits (3,0), (3,1) and (2,2); radius 0 sets just the centre, and a radius of -1 draws
    // nothing.
    int error = 1 - radius;
    while (dx >= dy) {
        for (const auto& [px, py] : {std::pair{dx, dy}, std::pair{dy, dx}}) {
            area.plot(x + px, y + py, canvas.colour);
            area.plot(x - px, y + py, canvas.colour);
            area.plot(x + px, y - py, canvas.colour);
            area.plot(x - px, y - py, canvas.colour);
        }
        ++dy;
        if (error < 0) {
            error += 2 * dy + 1;
        } else {
            --dx;
            error += 2 * (dy - dx) + 1;
        }
    }
}

void fillBar(Canvas& canvas, int x1, int y1, int x2, int y2) { fillArea(canvas, x1, y1, x2, y2, canvas.fillColour); }

void setTextJustification(Canvas& canvas, HorizontalJustification horizontal, VerticalJustification vertical) {
    canvas.horizontal = horizontal;
    canvas.vertical = vertical;
}

}  // namespace morvale
