// Coefficients as program text: 17 significant digits, so that every double
// reads back as itself, and '.' as the decimal point whatever the locale.
#pragma once

#include <string>

namespace morvale {

// A literal that C, Python and spreadsheets all read as a floating-point
// number; value must be finite.
std::string coefficientText(double value);

}  // namespace morvale
