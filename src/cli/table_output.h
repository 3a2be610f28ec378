// Numbers for other programs: CSV as RFC 4180 has it (lines ended by CR LF),
// each number the shortest text that reads back as the same double, with '.'
// as the decimal point whatever the locale.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvale {

enum class TableFormat { text, csv, json };

std::string exactNumber(double value);

// A computed value as a table gives it: exactNumber, or for a value that is
// not finite what the menus show ("Overflow") in text and an empty CSV field.
std::string computedField(double value, TableFormat format);

// One CSV record of plain fields (numbers and names without commas or quotes).
std::string csvRecord(const std::vector<std::string>& fields);

// The warning for observations whose computed output is not finite; empty for none.
std::string nonFiniteWarning(const std::vector<int>& observations);

}  // namespace morvale
