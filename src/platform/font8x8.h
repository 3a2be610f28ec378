// The 8 x 8 pictures of all 256 code page 437 characters, for text on the
// graphics screen: eight rows from the top, bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace morvale {

extern const std::array<std::array<std::uint8_t, 8>, 256> font8x8;

}  // namespace morvale
