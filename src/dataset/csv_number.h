// Numbers of CSV and TSV cells: decimal text with a point, whatever the
// user's locale, read as std::from_chars reads it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace morvale {

// Optional blanks, an optional sign, digits with an optional point, an
// optional exponent; finite. Anything else, "NA", "NaN" and "inf" among it, is none.
std::optional<double> parseCsvNumber(std::string_view text);

namespace plain_number {

// Within these a value is an exact double times an exact power of ten, so
// one multiplication or division rounds it as from_chars does.
constexpr std::uint64_t exactMantissa = std::uint64_t{1} << 53;
constexpr int maxPlainDigits = 19;  // a 64-bit mantissa holds them all
constexpr std::array<double, 23> exactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

constexpr std::array<std::uint64_t, 9> powersOfTen = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The run of digits that starts the eight characters at p, cut to eight:
// its length, and its value in value, found without a branch per digit.
inline int leadingDigits(const char* p, std::uint64_t& value) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, sizeof chunk);
    // Bytes come little-endian: the first character is the lowest byte.
    const std::uint64_t digits = chunk - 0x3030303030303030;
    const std::uint64_t others = ((chunk + 0x4646464646464646) | digits) & 0x8080808080808080;
    const int count = others == 0 ? 8 : std::countr_zero(others) / 8;
    if (count == 0) {
        value = 0;
        return 0;
    }
    // The digits moved to the top bytes, zeros before them; then pairs, fours, all eight.
    std::uint64_t v = digits << (8 * (8 - count));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    value = (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
    return count;
}

}  // namespace plain_number

// The plain number at first (no blanks, no exponent, at most 19 digits),
// or nullptr when the text is anything else; parseCsvNumber's value, found
// without its general method. Returns where the number ends. Inline, as
// it reads most cells of a large file.
[[gnu::always_inline]] inline const char* parsePlainNumber(const char* first, const char* last, double& value) {
    using namespace plain_number;
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    // Room for the integer digits, a point and the fraction's first eight.
    constexpr std::ptrdiff_t wordReach = 17;
    std::uint64_t run = 0;
    if (last - p >= wordReach) {
        digits = leadingDigits(p, mantissa);
        p += digits;
    }
    for (; p < last && isDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (p < last && *p == '.') {
        ++p;
        if (last - p >= 8 && digits <= maxPlainDigits) {
            fractionDigits = leadingDigits(p, run);
            mantissa = mantissa * powersOfTen[static_cast<std::size_t>(fractionDigits)] + run;
            p += fractionDigits;
            digits += fractionDigits;
        }
        for (; p < last && isDigit(*p); ++p, ++digits, ++fractionDigits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        }
    }
    if (digits == 0 || digits > maxPlainDigits || mantissa > exactMantissa ||
        fractionDigits >= static_cast<int>(exactPowersOfTen.size())) {
        return nullptr;
    }
    if (p < last && (*p == 'e' || *p == 'E')) return nullptr;
    const double magnitude = static_cast<double>(mantissa) / exactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    value = negative ? -magnitude : magnitude;
    return p;
}

}  // namespace morvale
