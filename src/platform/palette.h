// The 16 PC colours as red, green and blue: for the text screen on a
// true-colour terminal, the graphics screen and its PNG pictures.
#pragma once

#include <cstdint>

namespace morvale {

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

Rgb pcRgb(int pcColour);  // 0..15

}  // namespace morvale
