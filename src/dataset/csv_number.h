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

constexpr std::uint64_t topBits = 0x8080808080808080;
constexpr std::uint64_t repeated(unsigned char c) { return 0x0101010101010101 * c; }

// The top bit of each byte of the word that is not a digit, exact up to the
// first of them: the digits below it carry and borrow nothing. Bytes come
// little-endian, so the first character is the lowest byte.
inline std::uint64_t nonDigitBytes(std::uint64_t word) {
    return ((word + repeated(0x46)) | (word - repeated('0'))) & topBits;
}

// The value of the count (1 to 8) digits that start the word, found without
// a branch per digit: the digits moved to the top bytes, zeros before them,
// then added in pairs, fours, all eight.
inline std::uint64_t digitsValue(std::uint64_t word, int count) {
    std::uint64_t v = (word - repeated('0')) << (8 * (static_cast<int>(wordSize) - count));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    return (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
}

// The run of digits that starts the eight characters at p, cut to eight:
// its length, and its value in value.
inline int leadingDigits(const char* p, std::uint64_t& value) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, sizeof chunk);
    const int count = std::countr_zero(nonDigitBytes(chunk)) / 8;  // 8 when all are digits
    value = count == 0 ? 0 : digitsValue(chunk, count);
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

// A plain number of at most eight characters at first, a minus sign,
// digits and a point, read from one word. nullptr for any other text
// (a plus sign among it). Most short decimals are such.
[[gnu::always_inline]] inline const char* shortPlainNumber(const char* first, double& value) {
    std::uint64_t word;
    std::memcpy(&word, first, sizeof word);
    const int negative = static_cast<int>((word & 0xFF) == '-');
    const std::uint64_t afterSign = word >> (8 * negative);
    const int wholeDigits = std::countr_zero(nonDigitBytes(afterSign)) / 8;
    if (negative + wholeDigits + 1 >= static_cast<int>(wordSize)) return nullptr;
    int end = negative + wholeDigits;
    int fractionDigits = 0;
    std::uint64_t digits = afterSign;
    if (static_cast<char>(afterSign >> (8 * wholeDigits)) == '.') {
        fractionDigits = std::countr_zero(nonDigitBytes(afterSign >> (8 * (wholeDigits + 1)))) / 8;
        end += 1 + fractionDigits;
        const std::uint64_t whole = (std::uint64_t{1} << (8 * wholeDigits)) - 1;
        digits = (afterSign & whole) | ((afterSign >> 8) & ~whole);  // the point taken out
    }
    const int count = wholeDigits + fractionDigits;
    // A fraction may run to the word's end, where the bytes shifted in stop
    // it: the character after the word tells whether the number goes on.
    if (count == 0 || isDigit(first[end]) || first[end] == 'e' || first[end] == 'E') return nullptr;
    const double magnitude =
        static_cast<double>(digitsValue(digits, count)) / exactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t(negative) << signBit);
    return first + end;
}

// Sixteen characters at once, the first the lowest byte.
using Window = unsigned __int128;
constexpr int windowSize = 16;
constexpr int wordBits = 64;

inline std::uint64_t lowWord(Window w) { return static_cast<std::uint64_t>(w); }
inline std::uint64_t highWord(Window w) { return static_cast<std::uint64_t>(w >> wordBits); }

// How many digits start the window, 16 when it holds nothing else.
inline int leadingDigitCount(Window w) {
    const std::uint64_t low = nonDigitBytes(lowWord(w));
    if (low != 0) return std::countr_zero(low) / 8;
    const std::uint64_t high = nonDigitBytes(highWord(w));
    return static_cast<int>(wordSize) + (high != 0 ? std::countr_zero(high) / 8 : static_cast<int>(wordSize));
}

// A plain number that ends inside the sixteen characters at first, a minus
// sign, digits and a point, read from one window without a branch per
// character. nullptr for any other text (a plus sign among it). Most
// decimals of data files are such.
[[gnu::always_inline]] inline const char* windowPlainNumber(const char* first, double& value) {
    Window window;
    std::memcpy(&window, first, sizeof window);
    // Digits to its end: a longer number, which the window cannot hold.
    if (nonDigitBytes(highWord(window)) == 0) return nullptr;
    const int negative = static_cast<int>((lowWord(window) & 0xFF) == '-');
    const Window afterSign = window >> (8 * negative);
    const int wholeDigits = leadingDigitCount(afterSign);
    if (negative + wholeDigits + 1 >= windowSize) return nullptr;
    int end = negative + wholeDigits;
    int fractionDigits = 0;
    Window digits = afterSign;
    if (static_cast<char>(afterSign >> (8 * wholeDigits)) == '.') {
        fractionDigits = leadingDigitCount(afterSign >> (8 * (wholeDigits + 1)));
        end += 1 + fractionDigits;
        if (end >= windowSize) return nullptr;
        const Window whole = (Window{1} << (8 * wholeDigits)) - 1;
        digits = (afterSign & whole) | ((afterSign >> 8) & ~whole);  // the point taken out
    }
    // At most 14 digits: the mantissa and the power of ten are exact doubles.
    const int count = wholeDigits + fractionDigits;
    if (count == 0 || first[end] == 'e' || first[end] == 'E') return nullptr;
    const auto inWord = static_cast<int>(wordSize);
    const std::uint64_t mantissa =
        count <= inWord ? digitsValue(lowWord(digits), count)
                        : digitsValue(lowWord(digits), inWord) * powersOfTen[static_cast<std::size_t>(count - inWord)] +
                              digitsValue(highWord(digits), count - inWord);
    const double magnitude = static_cast<double>(mantissa) / exactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t(negative) << signBit);
    return first + end;
}

}  // namespace plain_number

// The plain number at first (no blanks, no exponent, at most 19 digits),
// or nullptr when the text is anything else; parseCsvNumber's value, found
// without its general method. Returns where the number ends. Inline, as
// it reads most cells of a large file.
[[gnu::always_inline]] inline const char* parsePlainNumber(const char* first, const char* last, double& value) {
    using namespace plain_number;
    // The shortest reading that holds the number: most decimals end in 8 characters.
    if (last - first >= windowSize) {
        if (const char* end = shortPlainNumber(first, value)) return end;
        if (const char* end = windowPlainNumber(first, value)) return end;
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
