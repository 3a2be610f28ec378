// The 6-byte real of the network file: byte 0 the exponent biased by 129
// (0 means zero), bytes 1..5 a 39-bit mantissa with an implied leading 1,
// least significant byte first, and the sign in the top bit of byte 5.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace morvale {

struct Real6 {
    std::array<std::uint8_t, 6> bytes{};
    bool operator==(const Real6&) const = default;
};

// Every Real6 is exactly a double.
double decodeReal6(const Real6& value);

// Rounds to the nearest Real6; magnitudes below the smallest give zero.
// Values beyond the largest magnitude and non-finite values have no Real6.
std::optional<Real6> encodeReal6(double value);

// The value a double becomes when stored as a Real6 (itself when it has none).
double roundToReal6(double value);

constexpr double real6Largest = 0x1.fffffffffep+126;  // (2 - 2^-39) * 2^126, about 1.7e38
constexpr double real6Smallest = 0x1p-128;            // about 2.9e-39

}  // namespace morvale
