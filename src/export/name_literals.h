// Names of the data as program text shows them in a comment or docstring:
// no bytes of a name can end the comment, the string or the line, or reach
// a compiler or an interpreter as anything but text.
#pragma once

#include <string>
#include <string_view>

namespace morvale {

// The name as it is where every character is a letter, a digit, a blank or
// a harmless sign; else a C string literal of its bytes, each other byte an
// octal escape ("\052/" for "*/").
std::string cNameText(std::string_view name);

// The same for Python: else a string literal, '...', of its characters, each
// other one (and each byte that is not UTF-8) a \x, \u or \U escape.
std::string pythonNameText(std::string_view name);

}  // namespace morvale
