// Direct cell output into the current console window: explicit attribute,
// no cursor movement, no wrap, clipped to the window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace morvale {

using CellBuffer = std::vector<std::uint8_t>;  // character, attribute, row after row

void videoWriteText(TextConsole& console, int x, int y, std::string_view text, std::uint8_t attr);
void videoFill(TextConsole& console, int x, int y, int count, std::uint8_t ch, std::uint8_t attr);
int windowCellBytes(const TextConsole& console);
void saveWindowCells(const TextConsole& console, CellBuffer& buffer);
void restoreWindowCells(TextConsole& console, const CellBuffer& buffer);

}  // namespace morvale
