/*
 * Converts between doubles and 6-byte reals by splitting off the exponent and treating the
 * mantissa as a 40-bit whole number. Its leading 1 has the same bit position as the stored sign,
 * so decoding puts it back in place of the sign, and encoding removes it before the sign is set.
 */
#include "platform/real6.h"

#include <cmath>

namespace morvale {

namespace {

constexpr int mantissaBits = 39;
constexpr std::uint64_t hiddenBit = std::uint64_t{1} << mantissaBits;
constexpr std::uint64_t signBit = std::uint64_t{1} << mantissaBits;
constexpr int exponentBias = 129;

}  // namespace

double decodeReal6(const Real6& value) {
    const int exponent = value.bytes[0];
    if (exponent == 0) return 0.0;
    std::uint64_t stored = 0;
    for (int i = 5; i >= 1; --i) stored = (stored << 8) | value.bytes[static_cast<std::size_t>(i)];
    // With exponent byte 129 and a zero mantissa this is 2^39 * 2^-39, or 1.
    const double magnitude =
        std::ldexp(static_cast<double>(hiddenBit | (stored & (hiddenBit - 1))), exponent - exponentBias - mantissaBits);
    return (stored & signBit) ? -magnitude : magnitude;
}

std::optional<Real6> encodeReal6(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    Real6 result;
    if (value == 0.0) return result;
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
    auto mantissa = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(fraction, mantissaBits + 1)));
    // frexp's fraction starts at 0.5 instead of 1, hence the -1: 1.0 is 0.5 * 2^1 and gets
    // exponent 129.
    int exponent = binaryExponent + exponentBias - 1;
    // Rounding up can carry into a 41st bit, as for a value just below 2. This must precede the
    // range tests, since it can lift the exponent from 0 to 1 or from 255 to 256.
    if (mantissa == 2 * hiddenBit) {
        mantissa = hiddenBit;
        ++exponent;
    }
    if (exponent < 1) return result;
    if (exponent > 255) return std::nullopt;
    std::uint64_t stored = mantissa - hiddenBit;
    if (value < 0) stored |= signBit;
    result.bytes[0] = static_cast<std::uint8_t>(exponent);
    for (std::size_t i = 1; i <= 5; ++i) {
        result.bytes[i] = static_cast<std::uint8_t>(stored & 0xFF);
        stored >>= 8;
    }
    return result;
}

double roundToReal6(double value) {
    const auto encoded = encodeReal6(value);
    return encoded ? decodeReal6(*encoded) : value;
}

}  // namespace morvale
