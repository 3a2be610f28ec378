// The graphics screen at another size, for a presenter: grown by repeating
// pixels, or shrunk so that thin lines and texts stay legible. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace morvale {

// A monitor's shape: every mode, the 640 x 200 one too, filled the same 4:3 screen.
constexpr struct { int width, height; } screenShape{4, 3};

struct PictureSize {
    int width, height;
    bool operator==(const PictureSize&) const = default;
};

// The size a picture is shown at in an area of pixels: the screen's 4:3
// shape at the picture's width times the largest whole factor that fits, or
// the largest 4:3 box of the area where not even one fits.
PictureSize shownPictureSize(const Framebuffer& picture, PictureSize area);

// Each pixel takes, of the colours it covers, the one used least in the whole
// picture, the background (the most used) only where it covers nothing else:
// thin lines, and the curves over a grid, survive the shrinking. Growing
// repeats pixels (nearest neighbour).
Framebuffer shrinkKeepingLines(const Framebuffer& picture, int width, int height);

// A text of the picture placed on a grid of another size: at the place of
// its middle, moved up or down to the nearest free rows where it would cover
// a text placed before (by three of its heights at most; beyond, it covers
// the other). backdrop is the colour around its glyphs.
struct PlacedText {
    int left, top;  // in units of the grid
    std::uint8_t colour, backdrop;
    std::string text;
    bool operator==(const PlacedText&) const = default;
};

// glyphWidth x glyphHeight: the units one character takes on the grid;
// edge: the units kept free at the left and right, where the frame's lines
// are, for a text that fits between them.
std::vector<PlacedText> placeTexts(const Framebuffer& picture, PictureSize grid, int glyphWidth, int glyphHeight,
                                   int edge = 0);

// The picture with every text's glyphs painted over in its backdrop.
Framebuffer withoutTexts(const Framebuffer& picture);

// The picture at the size: grown by repeating pixels, or shrunk keeping lines
// with the texts written again at full size in the 8 x 8 font.
Framebuffer scaledPicture(const Framebuffer& picture, PictureSize size);

}  // namespace morvale
