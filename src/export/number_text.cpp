#include "export/number_text.h"

#include <array>
#include <charconv>

namespace morvale {

std::string coefficientText(double value) {
    std::array<char, 40> buffer{};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 17).ptr;
    std::string text(buffer.data(), end);
    // "3" would be an integer literal in C and Python.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace morvale
