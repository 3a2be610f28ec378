/*
 * Turns typed text into numbers and numbers into the text that is shown. Reading is strict: text
 * that does not fit the expected form to its very end gives an empty optional, not a partly read
 * number. For reals, decimalExponent checks the written form before strtod converts it. Writing
 * builds the digits first and passes them to padLeft, which adds blanks but cuts nothing.
 */
#include "platform/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/real6.h"

namespace morvale {

namespace {

std::string_view skipBlanks(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// value * 10^decimals ends in exactly .5: then value is an odd multiple of
// 2^-(decimals + 1), which ldexp reveals without rounding.
bool isHalfway(double value, int decimals) {
    // For 0.125 at 2 decimals this is 0.125 * 8 = 1, odd, so a tie (12.5 hundredths); 0.25 gives
    // 2, even, so none. An infinite result means a value too large to have a fraction.
    const double scaled = std::ldexp(value, decimals + 1);
    return std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fabs(std::fmod(scaled, 2.0)) == 1.0;
}

// printf breaks a tie towards the even digit; shown numbers break it away from zero.
std::string fixedPoint(double value, int decimals) {
    // Room for the 309 digits of the largest double, a sign, the point and 12 decimals: realToText
    // allows 11 and a tie asks for one more.
    char buffer[400];
    if (!isHalfway(value, decimals)) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 1, value);  // exact, ends in the 5
    std::string text(buffer);
    // Dropping the 5 leaves the value cut towards zero, so raising the last digit rounds away from
    // zero: 0.125 becomes 0.12, then 0.13.
    text.pop_back();
    if (decimals == 0) text.pop_back();  // the point
    for (std::size_t i = text.size(); i-- > 0 && text[i] != '-';) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    // Only nines were left, so the carry needs a new digit behind the sign: 9.5 without decimals
    // goes from 9 to 0 to 10.
    text.insert(text.front() == '-' ? 1 : 0, 1, '1');
    return text;
}

}  // namespace

std::optional<int> decimalExponent(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    int exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            // Capped at each digit, so a long run of digits cannot overflow the int.
            exponent = std::min(exponent * 10 + (s[i] - '0'), maxWrittenExponent);
            ++i, ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return exponent;
}

namespace {

template <typename Integer>
std::optional<Integer> textToInteger(std::string_view text) {
    std::string_view s = skipBlanks(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes a minus but no plus; with the plus removed, +-5 would pass as -5.
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    Integer value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int16_t> textToInt16(std::string_view text) { return textToInteger<std::int16_t>(text); }

std::optional<int> textToInt(std::string_view text) { return textToInteger<int>(text); }

std::optional<double> textToReal(std::string_view text) {
    const std::string s(skipBlanks(text));
    // strtod alone would also take hexadecimal, inf, nan and trailing text.
    if (!decimalExponent(s)) return std::nullopt;
    const double value = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > real6Largest) return std::nullopt;
    return value;
}

std::string padLeft(std::string_view text, int width) {
    std::string result;
    if (width > static_cast<int>(text.size())) result.assign(static_cast<std::size_t>(width) - text.size(), ' ');
    result += text;
    return result;
}

std::string intToText(long long value, int width) { return padLeft(std::to_string(value), width); }

std::string byteCountText(long long bytes, int width) {
    constexpr std::string_view units = "KMGTP";
    std::string text = std::to_string(bytes);
    for (std::size_t unit = 0; std::ssize(text) > width && unit < units.size(); ++unit) {
        // Rounding down at each step equals rounding down once: 12345678 in 5 columns goes through
        // 12056K, still 6 long, to 11M.
        bytes /= 1024;
        text = std::to_string(bytes) + units[unit];
    }
    return padLeft(text, width);
}

std::string realToText(double value, int width, int decimals) {
    if (std::isnan(value)) return padLeft("NaN", width);
    if (std::isinf(value)) return padLeft(value < 0 ? "-Inf" : "Inf", width);
    if (value == 0) value = 0;  // no sign on a negative zero
    if (decimals >= 0) return padLeft(fixedPoint(value, std::min(decimals, maxShownDecimals)), width);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10E", value);
    return padLeft(buffer, width);
}

char upperCase(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace morvale
