// The highlight bar that every menu of the program moves over its lines.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace morvale {

// Returns the chosen line (1..labels.size()), or 0 when the user leaves with Esc.
std::int16_t selectMenuLine(Screen& screen, std::span<const std::string_view> labels, std::int16_t remembered);

// The same over a table of items that each have a label.
template <class Items>
std::int16_t selectMenuItem(Screen& screen, const Items& items, std::int16_t remembered) {
    std::vector<std::string_view> labels;
    for (const auto& item : items) labels.push_back(item.label);
    return selectMenuLine(screen, labels, remembered);
}

}  // namespace morvale
