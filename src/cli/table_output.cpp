/*
 * Turns numbers and row numbers into the text of tables and warnings; the functions keep no state,
 * and computedField passes finite values on to exactNumber.
 */
#include "cli/table_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace morvale {

namespace {

constexpr std::size_t observationsNamed = 10;  // a warning names no more, then counts the rest

}  // namespace

std::string exactNumber(double value) {
    // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308, so
    // 32 always suffice and the error code of to_chars needs no check.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

std::string computedField(double value, TableFormat format) {
    if (std::isfinite(value)) return exactNumber(value);
    return format == TableFormat::text ? "Overflow" : "";
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (const std::string& field : fields) record += (record.empty() ? "" : ",") + field;
    return record + "\r\n";
}

std::string nonFiniteWarning(const std::vector<int>& observations) {
    if (observations.empty()) return "";
    std::string named;
    // With 12 observations the loop names the first ten and the line then ends its list with "and
    // 2 more"; with exactly ten nothing is added.
    for (std::size_t i = 0; i < std::min(observations.size(), observationsNamed); ++i) {
        named += (i == 0 ? "" : ", ") + std::to_string(observations[i]);
    }
    if (observations.size() > observationsNamed) {
        named += " and " + std::to_string(observations.size() - observationsNamed) + " more";
    }
    return "morvale: warning: the computed output is not a finite number for observation" +
           std::string(observations.size() == 1 ? " " : "s ") + named + " (inputs far outside the training data)\n";
}

}  // namespace morvale
