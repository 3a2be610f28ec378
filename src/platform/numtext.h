// Numbers as the screens and listings write them, and texts typed into fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvale {

constexpr int maxShownDecimals = 11;

constexpr int maxWrittenExponent = 999;

// For a text of the form sign? digits ('.' digits)? ([eE] sign? digits)?, with
// at least one digit before the exponent: the magnitude of its written
// exponent (0 when it has none, at most maxWrittenExponent). None otherwise.
std::optional<int> decimalExponent(std::string_view text);

// Leading blanks are skipped; the rest must be a whole number in the int16
// (int) range.
std::optional<std::int16_t> textToInt16(std::string_view text);
std::optional<int> textToInt(std::string_view text);

// Leading blanks are skipped; the rest must be a decimal number
// (sign, digits with an optional point, optional exponent) in the Real6 range.
std::optional<double> textToReal(std::string_view text);

// Right-aligned in width columns, widened when it does not fit.
std::string intToText(long long value, int width = 0);

// A number of bytes right-aligned in width columns: the bytes while they
// fit, else whole K, M, G, T or P (of 1024) rounded down, so that the figure
// stays true and fits (the largest, 8191P, in 5 columns).
std::string byteCountText(long long bytes, int width);

// Fixed-point with decimals digits (at most 11), rounded, right-aligned in
// width columns and widened when it does not fit. Negative decimals give
// exponent notation. Infinities and NaN are written as words.
std::string realToText(double value, int width, int decimals);

std::string padLeft(std::string_view text, int width);
char upperCase(char ch);

}  // namespace morvale
