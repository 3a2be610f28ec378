/*
 * Writes pieces of text along one row, each in its own colours. The constructor measures the room
 * up to the window's right edge and each write uses some of it up, starting where the cursor was
 * left.
 */
#include "screen/row_writer.h"

#include <algorithm>
#include <string>

namespace morvale {

RowWriter::RowWriter(Screen& screen, int x, int y)
    : screen_(screen), room_(std::max(windowWidth(screen.console()) - x + 1, 0)) {
    gotoXY(screen.console(), x, y);
}

void RowWriter::write(TextColours colours, std::string_view text) {
    setColors(screen_, colours);
    // With 5 columns left, 8 characters are cut to 5 and later pieces print nothing.
    const auto shown = std::min(text.size(), static_cast<std::size_t>(room_));
    writeText(screen_.console(), text.substr(0, shown));
    room_ -= static_cast<int>(shown);
}

void writeRule(Screen& screen, int y) {
    constexpr char ruleCharacter = '\xC4';  // 196
    const auto width = static_cast<std::size_t>(windowWidth(screen.console()));
    RowWriter(screen, 1, y).write(ruleColours, std::string(width, ruleCharacter));
}

void writeInRow(Screen& screen, int x, int y, std::string_view text) {
    writeClipped(screen, x, y, windowWidth(screen.console()) - x + 1, text);
}

}  // namespace morvale
