// Numbers for other programs: CSV as RFC 4180 has it (lines ended by CR LF),
// each number the shortest text that reads back as the same double, with '.'
// as the decimal point whatever the locale.
#pragma once

#include <string>
#include <vector>

namespace morvale {

enum class TableFormat { text, csv };

std::string exactNumber(double value);

// One CSV record of plain fields (numbers and names without commas or quotes).
std::string csvRecord(const std::vector<std::string>& fields);

}  // namespace morvale
