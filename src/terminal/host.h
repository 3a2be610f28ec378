// Runs a program of the virtual PC on the real terminal.
#pragma once

#include <functional>

#include "platform/pc.h"

namespace morvale {

// Sets up the terminal, installs the PC's hooks, runs the program and always
// restores the terminal. Returns the process exit code.
int runOnTerminal(const std::function<int(Pc&)>& program);

}  // namespace morvale
