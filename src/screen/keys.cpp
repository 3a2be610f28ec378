#include "screen/keys.h"

namespace morvale {

KeyCode mapKey(bool extended, std::uint8_t ch) {
    if (extended) {
        if (ch >= 59 && ch <= 68) return static_cast<KeyCode>(kcF1 + (ch - 59));
        switch (ch) {
        case 15: return kcShiftTab;
        case 71: return kcHome;
        case 72: return kcUp;
        case 73: return kcPageUp;
        case 75: return kcLeft;
        case 77: return kcRight;
        case 79: return kcEnd;
        case 80: return kcDown;
        case 81: return kcPageDown;
        case 82: return kcInsert;
        case 83: return kcDelete;
        default: return kcNone;
        }
    }
    switch (ch) {
    case 8: return kcBackspace;
    case 9: return kcTab;
    case 13: return kcEnter;
    case 27: return kcEsc;
    case 32: return kcSpace;
    case '-':
    case '.': return kcNumberChar;
    default: break;
    }
    if (ch >= '0' && ch <= '9') return kcNumberChar;
    if (ch >= 33 && ch <= 254) return kcOtherChar;
    return kcNone;
}

namespace {

void setShape(Screen& screen, char letter) {
    switch (letter) {
    case 'O': hideCursor(screen); break;
    case 'S': showNormalCursor(screen); break;
    case 'B': showBlockCursor(screen); break;
    default: break;
    }
}

}  // namespace

KeyPress readKeyCode(Screen& screen, char shapeWhileWaiting, char shapeAfter) {
    setShape(screen, shapeWhileWaiting);
    KeyPress key;
    key.ch = readKey(screen.pc);
    if (key.ch == 0) {
        key.extended = true;
        key.ch = readKey(screen.pc);
    }
    key.code = mapKey(key.extended, key.ch);
    screen.lastKeyCode = key.code;
    setShape(screen, shapeAfter);
    return key;
}

void hideCursor(Screen& screen) { screen.console().cursorShape = CursorShape::hidden; }
void showNormalCursor(Screen& screen) { screen.console().cursorShape = CursorShape::underline; }
void showBlockCursor(Screen& screen) { screen.console().cursorShape = CursorShape::block; }

void beep(Screen& screen, int frequency, int milliseconds) {
    soundTone(screen.pc, Tone{frequency, milliseconds});
}

}  // namespace morvale
