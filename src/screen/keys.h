// Keys mapped to key codes, the three cursor shapes and the error beep.
#pragma once

#include <cstdint>

#include "screen/key_code.h"
#include "screen/screen.h"

namespace morvale {

struct KeyPress {
    bool extended = false;  // a two-character key: ch is then its scan code
    std::uint8_t ch = 0;
    KeyCode code = kcNone;
};

KeyCode mapKey(bool extended, std::uint8_t ch);

// The cursor while a key is awaited and after it is read.
enum class CursorSetting : std::uint8_t { unchanged, hidden, normal, block };

KeyPress readKeyCode(Screen& screen, CursorSetting whileWaiting, CursorSetting after);

void hideCursor(Screen& screen);
void showNormalCursor(Screen& screen);
void showBlockCursor(Screen& screen);

void beep(Screen& screen, int frequency, int milliseconds);

}  // namespace morvale
