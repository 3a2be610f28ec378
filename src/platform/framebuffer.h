// The graphics screen: a grid of PC colour numbers that the drawings write
// and the host shows (or a PNG file keeps). It knows nothing of terminals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvale {

// A text as drawn: the upper left of its first 8 x 8 glyph, its colour and
// its code page 437 bytes. Kept so that a presenter that must shrink the
// picture can write the text legibly instead of shrinking its glyphs.
struct PictureText {
    int left, top;
    std::uint8_t colour;
    std::string text;
    bool operator==(const PictureText&) const = default;
};

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::uint8_t maxColour = 15;       // the largest colour number of the mode
    std::vector<std::uint8_t> pixels;  // row by row from the upper left
    std::vector<PictureText> texts;    // in the order drawn; a fill over one takes it away

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

}  // namespace morvale
