// The text screen as the program sees it: the PC's console, the stack of
// pop-up windows over it and the last key read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pc.h"
#include "screen/cells.h"
#include "screen/key_code.h"

namespace morvale {

struct ConsoleState {
    ScreenPoint windowMin;
    ScreenPoint windowMax;
    std::uint8_t cursorX = 1;
    std::uint8_t cursorY = 1;
    std::uint8_t textAttr = startAttribute;
};

// One open pop-up: what it covered and the console state to give back.
struct PopupWindow {
    std::unique_ptr<PopupWindow> previous;
    ConsoleState savedState;
    std::string title;
    std::uint8_t titleAttr = 0;
    std::uint8_t frameAttr = 0;
    CellBuffer savedCells;
};

struct Screen {
    explicit Screen(Pc& machine) : pc(machine) {}
    Pc& pc;
    std::unique_ptr<PopupWindow> topPopup;
    KeyCode lastKeyCode{};
    TextConsole& console() { return pc.console; }
};

}  // namespace morvale
