// The names the screens show for the variables of a data set or a network,
// where they have room; the listings keep the numbers.
#pragma once

#include <string>
#include <string_view>

#include "dataset/column_names.h"

namespace morvale {

// A name for the Y and for each of variableCount X variables: otherwise the
// screens show the numbers.
inline bool namesEachVariable(const ColumnNames& names, int variableCount) {
    return !names.empty() && static_cast<int>(names.x.size()) == variableCount;
}

// Cut or filled with blanks to width.
inline std::string fittedName(std::string_view name, int width) {
    std::string text(name.substr(0, static_cast<std::size_t>(width)));
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

}  // namespace morvale
