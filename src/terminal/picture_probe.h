// Finds out what the real terminal can show of the graphics screen.
#pragma once

#include <chrono>
#include <string>

#include "terminal/picture_mode.h"

namespace morvale {

// The environment and the pixel fields of the window size.
TerminalFacts terminalFacts();

// From the pixel fields of the window size, which many terminals leave zero.
CellPixels windowCellPixels();

// Sends the queries and returns all the bytes that arrive until the terminal
// has answered them, or the timeout has passed. Keys typed meanwhile are
// among them; the key decoder passes over the replies.
std::string askTerminal(std::chrono::milliseconds timeout);

}  // namespace morvale
