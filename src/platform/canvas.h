// Drawing into a framebuffer as the graphics library does it: a current
// colour and fill colour, a viewport whose upper left corner is the origin of
// every drawing call and that clips when asked to, and text in the 8 x 8 font
// anchored at a point by its justification. Nothing is drawn outside the
// framebuffer, whatever the coordinates.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/framebuffer.h"

namespace morvale {

// A screen rectangle, corners included.
struct Viewport {
    int x1, y1, x2, y2;
    bool clip;
    bool operator==(const Viewport&) const = default;
};

enum class HorizontalJustification : std::uint8_t { left, centre };
enum class VerticalJustification : std::uint8_t { top, centre, bottom };

struct Canvas {
    // The state a freshly set mode has: the whole screen as a clipping
    // viewport, the largest colour for lines and fills, text left/top.
    explicit Canvas(Framebuffer& target);

    Framebuffer& picture;
    std::uint8_t colour;
    std::uint8_t fillColour;
    Viewport viewport;
    HorizontalJustification horizontal = HorizontalJustification::left;
    VerticalJustification vertical = VerticalJustification::top;
};

constexpr int fontCellSize = 8;

std::uint8_t largestColour(const Canvas& canvas);
int maxX(const Canvas& canvas);
int maxY(const Canvas& canvas);

// Pixel size of a text in the 8 x 8 font.
int textWidth(std::string_view text);
int textHeight(std::string_view text);

// Screen coordinates; an impossible rectangle is ignored.
void setViewport(Canvas& canvas, int x1, int y1, int x2, int y2, bool clip);
// Fills the viewport with colour 0.
void clearViewport(Canvas& canvas);

void setColour(Canvas& canvas, int colour);
void setFillColour(Canvas& canvas, int colour);  // solid fill

// Coordinates below are relative to the viewport. Lines are Bresenham's, both
// end points included, and cost no more than the pixels they can show.
void drawLine(Canvas& canvas, int x1, int y1, int x2, int y2);
void drawRectangle(Canvas& canvas, int x1, int y1, int x2, int y2);
void drawCircle(Canvas& canvas, int x, int y, int radius);
void fillBar(Canvas& canvas, int x1, int y1, int x2, int y2);

// Left puts the text's first column at the anchor and centre its middle;
// top puts its first row there, bottom its last row, centre the row h/2 below
// its top (h the text height).
void setTextJustification(Canvas& canvas, HorizontalJustification horizontal, VerticalJustification vertical);
// In the current colour; the pixels between the strokes are left as they are.
void drawText(Canvas& canvas, int x, int y, std::string_view text);

}  // namespace morvale
