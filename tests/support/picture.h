// Framebuffer regions as text, one character per pixel ('.' for colour 0,
// then 1..9 and a..f), so that a test can show the shape it expects.
#pragma once

#include <string>
#include <vector>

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

}  // namespace morvale::test
