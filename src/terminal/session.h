// The real terminal: its modes, the program's own screen, the one restore
// that every way out of the process runs, and the signals that concern it.
#pragma once

#include <string_view>

#include "terminal/terminfo.h"

namespace morvale {

// Saves the terminal's modes, installs the handlers and enters program mode:
// keys unbuffered and unechoed, Ctrl+C and Ctrl+Z still signals.
void startTerminal(const TerminalTraits& traits);

// Back to the shell's modes and screen, discarding unread input. Does
// nothing the second time; safe in a signal handler.
void restoreTerminal();

// Program mode again, after the process was stopped and continued.
void resumeTerminal();

struct SignalEvents {
    bool resized = false;
    bool continued = false;
};

// Readable whenever a signal has left an event to take.
int signalWakeDescriptor();
SignalEvents takeSignalEvents();

// Writes all the bytes at once; a stop or an exit cannot cut them in half.
void writeToTerminal(std::string_view bytes);

struct TerminalSize {
    int columns;
    int rows;
    bool operator==(const TerminalSize&) const = default;
};

TerminalSize terminalSize();

}  // namespace morvale
