/*
 * Reads a whole text as one finite decimal number or gives none, leaving the digits to fast_float.
 * parseCsvNumber strips blanks and a plus sign, then decimalValue does the strict reading.
 */
#include "dataset/csv_number.h"

#include <algorithm>
#include <cmath>

namespace morvale {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// fast_float gives 0 where from_chars reports a value too small for a double.
bool hasNonzeroDigit(std::string_view number) {
    // Only digits before the exponent count: "0e5" is a true zero, while "1e-400" has a nonzero
    // digit and is refused when it reads as 0.
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    return std::any_of(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; });
}

}  // namespace

std::optional<double> decimalValue(std::string_view text) {
    double value = 0;
    const auto [end, error] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value == 0 && hasNonzeroDigit(text)) return std::nullopt;
    return value;
}

std::optional<double> parseCsvNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign only.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-5" would pass as -5 once its plus is gone.
        if (text.starts_with('-')) return std::nullopt;
    }
    return decimalValue(text);
}

}  // namespace morvale
