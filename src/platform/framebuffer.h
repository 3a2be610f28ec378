// The graphics screen: a grid of PC colour numbers that the drawings write
// and the host shows (or a PNG file keeps). It knows nothing of terminals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvale {

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::uint8_t maxColour = 15;       // the largest colour number of the mode
    std::vector<std::uint8_t> pixels;  // row by row from the upper left

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

}  // namespace morvale
