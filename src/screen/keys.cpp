/*
 * Turns raw key bytes into key codes and sets the cursor's shape around the wait for a key. A key
 * arrives as one byte, or as a prefix byte followed by a scan code; both forms go through one
 * mapping, and the result keeps the raw byte beside the code for callers that need the character
 * itself.
 */
#include "screen/keys.h"

#include "platform/pc_keys.h"

namespace morvale {

KeyCode mapKey(bool extended, std::uint8_t ch) {
    if (extended) {
        // Works by offset, so kcF1..kcF10 must stay consecutive and in the order of the scan
        // codes: f1 + 4 gives kcF5.
        if (ch >= scanCode::f1 && ch <= scanCode::f10) return static_cast<KeyCode>(kcF1 + (ch - scanCode::f1));
        switch (ch) {
        case scanCode::shiftTab: return kcShiftTab;
        case scanCode::home: return kcHome;
        case scanCode::up: return kcUp;
        case scanCode::pageUp: return kcPageUp;
        case scanCode::left: return kcLeft;
        case scanCode::right: return kcRight;
        case scanCode::end: return kcEnd;
        case scanCode::down: return kcDown;
        case scanCode::pageDown: return kcPageDown;
        case scanCode::insert: return kcInsert;
        case scanCode::del: return kcDelete;
        default: return kcNone;
        }
    }
    switch (ch) {
    case charCode::backspace: return kcBackspace;
    case charCode::tab: return kcTab;
    case charCode::enter: return kcEnter;
    case charCode::esc: return kcEsc;
    case charCode::space: return kcSpace;
    case '-':
    case '.': return kcNumberChar;
    default: break;
    }
    if (ch >= '0' && ch <= '9') return kcNumberChar;
    // Digits, minus and dot lie in this range too, so they have to be sorted out before it.
    // Control characters without a case above and 255 end as kcNone.
    if (ch >= 33 && ch <= 254) return kcOtherChar;
    return kcNone;
}

namespace {

void setCursor(Screen& screen, CursorSetting setting) {
    switch (setting) {
    case CursorSetting::hidden: hideCursor(screen); break;
    case CursorSetting::normal: showNormalCursor(screen); break;
    case CursorSetting::block: showBlockCursor(screen); break;
    case CursorSetting::unchanged: break;
    }
}

}  // namespace

KeyPress readKeyCode(Screen& screen, CursorSetting whileWaiting, CursorSetting after) {
    setCursor(screen, whileWaiting);
    KeyPress key;
    key.ch = readKey(screen.pc);
    if (key.ch == charCode::extended) {
        key.extended = true;
        // The second byte must be read at once, or it would be taken for a typed character at the
        // next call.
        key.ch = readKey(screen.pc);
    }
    key.code = mapKey(key.extended, key.ch);
    // Leaves the last code in the screen's state, besides returning it.
    screen.lastKeyCode = key.code;
    setCursor(screen, after);
    return key;
}

void hideCursor(Screen& screen) { screen.console().cursorShape = CursorShape::hidden; }
void showNormalCursor(Screen& screen) { screen.console().cursorShape = CursorShape::underline; }
void showBlockCursor(Screen& screen) { screen.console().cursorShape = CursorShape::block; }

void beep(Screen& screen, int frequency, int milliseconds) { soundTone(screen.pc, Tone{frequency, milliseconds}); }

}  // namespace morvale
