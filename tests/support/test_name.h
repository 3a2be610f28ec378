// Names of parameterised cases made from their text, so that every build
// gives the same ctest names: letters and digits stay, other bytes are spelled out.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace morvale::test {

inline std::string testName(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string name;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            name += c;
            continue;
        }
        switch (c) {
        case '\x1b': name += "Esc"; break;
        case ' ': name += "Space"; break;
        case '.': name += "Point"; break;
        case '-': name += "Minus"; break;
        case '+': name += "Plus"; break;
        case ';': name += "Semicolon"; break;
        case '[': name += "Bracket"; break;
        case '~': name += "Tilde"; break;
        default: {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", byte);
            name += hex;
        }
        }
        name += '_';
    }
    if (name.back() == '_') name.pop_back();
    return name;
}

// Names cases by the sentence in their name field: letters and digits stay,
// every other byte becomes '_'.
struct NamedBySentence {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        for (char& c : name) {
            const bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!keep) c = '_';
        }
        return name;
    }
};

}  // namespace morvale::test
