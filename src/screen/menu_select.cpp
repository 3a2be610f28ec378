/*
 * Redraws the whole menu for each byte read, then moves the bar, wrapping at both ends, until
 * Enter or Esc.
 */
#include "screen/menu_select.h"

#include "platform/pc_keys.h"
#include "screen/popup.h"

namespace morvale {

std::int16_t selectMenuLine(Screen& screen, std::span<const std::string_view> labels, std::int16_t remembered) {
    const auto count = static_cast<std::int16_t>(labels.size());
    std::int16_t n = remembered;
    for (;;) {
        setColors(screen, labelColours);
        clearWindow(screen);
        for (std::int16_t i = 1; i <= count; ++i) writeAt(screen, 2, i + 1, labels[static_cast<std::size_t>(i - 1)]);
        setColors(screen, highlightColours);
        // A remembered line outside the menu shows no bar; from 0, Up goes to the last line and
        // Down to the first.
        if (n >= 1 && n <= count) writeAt(screen, 2, n + 1, labels[static_cast<std::size_t>(n - 1)]);
        switch (readKey(screen.pc)) {
        case scanCode::up: n = n - 1 < 1 ? count : static_cast<std::int16_t>(n - 1); break;
        case scanCode::down: n = n + 1 > count ? 1 : static_cast<std::int16_t>(n + 1); break;
        case charCode::esc: return 0;
        case charCode::enter: return n;
        // An extended key's prefix also ends here, and the next pass reads its scan code.
        default: break;
        }
    }
}

}  // namespace morvale
