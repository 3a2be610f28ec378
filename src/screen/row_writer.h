// Text along one row of the current window, in changing colours, cut at the
// window's right edge: a value wider than planned pushes the rest of its row
// right but never wraps into the next row or scrolls the window.
#pragma once

#include <string_view>

#include "screen/popup.h"

namespace morvale {

class RowWriter {
public:
    // Starts at interior position (x, y); y must not be the window's last row,
    // since a text that reaches the right edge there would scroll the window.
    RowWriter(Screen& screen, int x, int y);

    void write(TextColours colours, std::string_view text);

private:
    Screen& screen_;
    int room_;  // columns left up to the window's right edge
};

// A horizontal line across row y of the window, in the rule colours; y is
// not the window's last row.
void writeRule(Screen& screen, int y);

// One text at (x, y), cut at the window's right edge.
void writeInRow(Screen& screen, int x, int y, std::string_view text);

}  // namespace morvale
