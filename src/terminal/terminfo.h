// What the terminal description says about the terminal in use.
#pragma once

#include <string>

#include "terminal/screen_update.h"

namespace morvale {

struct TerminalTraits {
    CursorSequences cursor;
    std::string enterScreen;  // switch to the program's own screen
    std::string leaveScreen;  // and back to the shell's
    int colours = 8;
};

// Reads the description named by TERM; without one, the common xterm forms.
TerminalTraits readTerminalTraits();

}  // namespace morvale
