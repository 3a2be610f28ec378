#include "dataset/csv_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace morvale {

namespace {

// Within these a value is an exact double times an exact power of ten, so
// one multiplication or division rounds it as from_chars does.
constexpr std::uint64_t exactMantissa = std::uint64_t{1} << 53;
constexpr int maxPlainDigits = 19;  // a 64-bit mantissa holds them all
constexpr std::array<double, 23> exactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const char* parsePlainNumber(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    for (; p < last && isDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (p < last && *p == '.') {
        for (++p; p < last && isDigit(*p); ++p, ++digits, ++fractionDigits) {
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

std::optional<double> parseCsvNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign only.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace morvale
