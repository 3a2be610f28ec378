// Framebuffer regions as text, one character per pixel ('.' for colour 0,
// then 1..9 and a..f), so that a test can show the shape it expects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/font8x8.h"
#include "platform/framebuffer.h"

namespace morvale::test {

inline std::vector<std::string> pixelRows(const Framebuffer& picture, int x, int y, int width, int height) {
    std::vector<std::string> rows;
    for (int r = y; r < y + height; ++r) {
        std::string row;
        for (int c = x; c < x + width; ++c) {
            const int colour = picture.at(c, r);
            row.push_back(colour == 0 ? '.' : "0123456789abcdef"[colour]);
        }
        rows.push_back(row);
    }
    return rows;
}

// How many pixels of the framebuffer have the colour.
inline int countPixels(const Framebuffer& picture, int colour) {
    int count = 0;
    for (std::uint8_t pixel : picture.pixels) count += pixel == colour;
    return count;
}

// The text's 8 x 8 cells with their upper left corner at (left, top): the
// font's strokes in colour, every other pixel in background.
inline void expectText(const Framebuffer& picture, int left, int top, std::string_view text, int colour,
                       int background) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = font8x8[static_cast<std::uint8_t>(text[i])];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                const bool stroke = glyph[std::size_t(row)] & (0x80 >> column);
                const int x = left + 8 * int(i) + column;
                ASSERT_EQ(picture.at(x, top + row), stroke ? colour : background)
                    << "character " << i << " of '" << text << "' at " << x << "," << top + row;
            }
        }
    }
}

// A bar filled in one colour, corners included, with a text drawn at (x, y)
// from its upper left in another.
inline void drawTextOnBar(Framebuffer& picture, Viewport bar, int barColour, int x, int y, int textColour,
                          std::string_view text) {
    Canvas canvas(picture);
    setFillColour(canvas, barColour);
    fillBar(canvas, bar.x1, bar.y1, bar.x2, bar.y2);
    setColour(canvas, textColour);
    drawText(canvas, x, y, text);
}

}  // namespace morvale::test
