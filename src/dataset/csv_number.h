// Decimal numbers of data files, whatever the user's locale: CSV and TSV
// cells, and the runs of the program's own format where the plain path
// takes them. Every value is the correctly rounded double, as
// std::from_chars gives it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include <fast_float/fast_float.h>

namespace morvale {

// Optional blanks, an optional sign, digits with an optional point, an
// optional exponent; finite. Anything else, "NA", "NaN" and "inf" among it, is none.
std::optional<double> parseCsvNumber(std::string_view text);

// The whole text as std::from_chars reads it (a minus sign only), finite
// and not rounded to zero from a value that is not; none otherwise.
std::optional<double> decimalValue(std::string_view text);

namespace plain_number {

// Within these a value is an exact double times an exact power of ten, so
// one multiplication or division rounds it as from_chars does.
constexpr std::uint64_t exactMantissa = std::uint64_t{1} << 53;
constexpr int maxPlainDigits = 19;  // a 64-bit mantissa holds them all
constexpr std::array<double, maxPlainDigits + 1> exactPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

constexpr int signBit = 63;

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

constexpr std::size_t wordSize = 8;
constexpr std::array<std::uint64_t, wordSize + 1> powersOfTen = {1,      10,      100,      1000,     10000,
                                                                  100000, 1000000, 10000000, 100000000};

// The run of digits that starts the eight characters at p, cut to eight:
// its length, and its value in value, found without a branch per digit.
inline int leadingDigits(const char* p, std::uint64_t& value) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, sizeof chunk);
    // Bytes come little-endian: the first character is the lowest byte.
    const std::uint64_t digits = chunk - 0x3030303030303030;
    const std::uint64_t others = ((chunk + 0x4646464646464646) | digits) & 0x8080808080808080;
    const int count = std::countr_zero(others) / 8;  // 8 when all are digits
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

// The digits at p appended to mantissa, eight at a time where the text has
// room; p is left after them. Returns how many, or more than maxPlainDigits
// without reading them all.
inline int appendDigits(const char*& p, const char* last, std::uint64_t& mantissa) {
    int count = 0;
    while (last - p >= static_cast<std::ptrdiff_t>(wordSize)) {
        std::uint64_t word = 0;
        const int found = leadingDigits(p, word);
        mantissa = mantissa * powersOfTen[static_cast<std::size_t>(found)] + word;
        p += found;
        count += found;
        if (found < static_cast<int>(wordSize) || count > maxPlainDigits) return count;
    }
    for (; p < last && isDigit(*p) && count <= maxPlainDigits; ++p, ++count) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    return count;
}

constexpr std::uint64_t lowBits = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t topBits = 0x8080808080808080;
constexpr std::uint64_t repeated(char c) { return 0x0101010101010101 * static_cast<unsigned char>(c); }

// The top bit of each byte of the word that is a digit, or a point; each
// byte judged on its own, so the flags past the first are right too.
inline std::uint64_t digitBytes(std::uint64_t word) {
    const std::uint64_t low = word & lowBits;
    return (low + (topBits - repeated('0'))) & ~(low + (topBits - repeated(static_cast<char>('9' + 1)))) & ~word & topBits;
}
inline std::uint64_t pointBytes(std::uint64_t word) {
    const std::uint64_t differences = word ^ repeated('.');
    return ~(((differences & lowBits) + lowBits) | differences) & topBits;
}

// A plain number that ends inside the eight characters at first, read from
// one word: the sign, the point and the digits found at once and the point
// taken out. nullptr for any other text. Most short decimals are such.
[[gnu::always_inline]] inline const char* shortPlainNumber(const char* first, double& value) {
    std::uint64_t word;
    std::memcpy(&word, first, sizeof word);
    const char lead = static_cast<char>(word & 0xFF);
    const bool negative = lead == '-';
    const int signLength = static_cast<int>(negative) | static_cast<int>(lead == '+');
    const int signBits = 8 * signLength;
    const std::uint64_t points = pointBytes(word) >> signBits;
    const std::uint64_t body = (digitBytes(word) >> signBits) | points;
    const int length = std::countr_zero(~body & topBits) / 8;  // the digits and points after the sign
    if (length + signLength >= static_cast<int>(wordSize)) return nullptr;
    const std::uint64_t ownPoints = points & ((std::uint64_t{1} << (8 * length)) - 1);
    if ((ownPoints & (ownPoints - 1)) != 0) return nullptr;
    std::uint64_t digits = word >> signBits;
    int count = length;
    int fractionDigits = 0;
    if (ownPoints != 0) {
        const int point = std::countr_zero(ownPoints) / 8;
        const std::uint64_t before = (std::uint64_t{1} << (8 * point)) - 1;
        digits = (digits & before) | ((digits >> 8) & ~before);
        fractionDigits = length - point - 1;
        --count;
    }
    const char* end = first + signLength + length;
    if (count == 0 || *end == 'e' || *end == 'E') return nullptr;
    // The digits moved to the top bytes, zeros before them; then pairs, fours, all of them.
    std::uint64_t v = (digits - repeated('0')) << (8 * (static_cast<int>(wordSize) - count));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
    const double magnitude = static_cast<double>(v) / exactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t{negative} << signBit);
    return end;
}

}  // namespace plain_number

// The plain number at first (no blanks, no exponent, at most 19 digits),
// or nullptr when the text is anything else; parseCsvNumber's value, found
// without its general method. Returns where the number ends. Inline, as
// it reads most cells of a large file.
[[gnu::always_inline]] inline const char* parsePlainNumber(const char* first, const char* last, double& value) {
    using namespace plain_number;
    if (last - first >= static_cast<std::ptrdiff_t>(wordSize)) {
        if (const char* end = shortPlainNumber(first, value)) return end;
    }
    if (first == last) return nullptr;
    const char* p = first;
    // The sign skipped without a branch: it is as likely there as not.
    const bool negative = *p == '-';
    p += static_cast<int>(negative) | static_cast<int>(*p == '+');
    const char* digitsStart = p;
    std::uint64_t mantissa = 0;
    int digits = appendDigits(p, last, mantissa);
    int fractionDigits = 0;
    if (p < last && *p == '.' && digits <= maxPlainDigits) {
        ++p;
        fractionDigits = appendDigits(p, last, mantissa);
        digits += fractionDigits;
    }
    if (digits == 0 || digits > maxPlainDigits || (p < last && (*p == 'e' || *p == 'E'))) return nullptr;
    double magnitude = 0;
    if (mantissa <= exactMantissa) {
        magnitude = static_cast<double>(mantissa) / exactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    } else {
        // fast_float's own next step for a mantissa it has read, and its
        // whole method where that step cannot decide the rounding.
        using Binary = fast_float::binary_format<double>;
        const fast_float::adjusted_mantissa rounded = fast_float::compute_float<Binary>(-fractionDigits, mantissa);
        if (rounded.power2 >= 0) {
            fast_float::to_float(false, rounded, magnitude);
        } else {
            fast_float::from_chars(digitsStart, p, magnitude);
        }
    }
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t{negative} << signBit);
    return p;
}

}  // namespace morvale
