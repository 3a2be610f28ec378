// Numbers of CSV and TSV cells: decimal text with a point, whatever the
// user's locale, read as std::from_chars reads it.
#pragma once

#include <optional>
#include <string_view>

namespace morvale {

// Optional blanks, an optional sign, digits with an optional point, an
// optional exponent; finite. Anything else, "NA", "NaN" and "inf" among it, is none.
std::optional<double> parseCsvNumber(std::string_view text);

// The plain number at first (no blanks, no exponent, at most 19 digits),
// or nullptr when the text is anything else; parseCsvNumber's value, found
// without its general method. Returns where the number ends.
const char* parsePlainNumber(const char* first, const char* last, double& value);

}  // namespace morvale
