// Runs a program of the virtual PC on the real terminal.
#pragma once

#include <functional>

#include "platform/pc.h"

namespace morvale {

// Sets up the terminal, installs the PC's hooks, runs the program and always
// restores the terminal. Returns the process exit code.
int runOnTerminal(const std::function<int(Pc&)>& program);

// Shows the picture as the graphics screen of the menus until a key; the
// exit code of runOnTerminal.
int showPictureOnTerminal(const Framebuffer& picture);

}  // namespace morvale
