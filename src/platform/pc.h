// The virtual PC that every command talks to: console, keyboard queue,
// speaker log, printer, and the hooks through which a host (the terminal, or
// the test harness) shows the screen and delivers keys.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics_adapter.h"
#include "platform/printer.h"

namespace morvale {

struct Pc;

struct Tone {
    int frequency;
    int milliseconds;
    bool operator==(const Tone&) const = default;
};

struct PcHost {
    // Show the screen and block until at least one key is queued.
    std::function<void(Pc&)> waitForKey;
    // Queue whatever keys have been typed, without blocking.
    std::function<void(Pc&)> pollKeys;
    // Show the screen now: work that does not wait for keys follows.
    std::function<void(Pc&)> presentNow;
    // Show the screen if enough time has passed since it was last shown.
    std::function<void(Pc&)> presentSoon;
    // Whether presentSoon would show the screen now.
    std::function<bool(const Pc&)> presentationDue;
    // Sound a tone and wait its duration.
    std::function<void(Pc&, Tone)> sound;
    // Bytes of memory still available to the program.
    std::function<long long()> freeMemory;
    // Opens a file as std::fopen does; unset, std::fopen itself. A stand-in
    // lets tests refuse a file that the user running them could still open.
    std::function<std::FILE*(const std::string& name, const char* mode)> openFile;
};

struct Pc {
    TextConsole console;
    Framebuffer framebuffer;
    bool graphicsShown = false;  // the host shows the framebuffer instead of the console
    GraphicsAdapter graphics;
    std::deque<std::uint8_t> keys;  // PC form: a character, or 0 then a scan code
    std::vector<Tone> toneLog;
    Printer printer;
    PcHost host;
};

// Waits for a key; an extended key arrives as 0 and then its scan code.
std::uint8_t readKey(Pc& pc);
// Waits until a key is queued and leaves it there, for whatever reads next.
void awaitKey(Pc& pc);
bool keyPressed(Pc& pc);
void soundTone(Pc& pc, Tone tone);
void presentNow(Pc& pc);
void presentSoon(Pc& pc);
// Lets a command write what it has held back only when it will be seen.
bool presentationDue(const Pc& pc);
long long freeMemory(Pc& pc);

// What the user cannot recover from: an I/O error on a listing or a failed
// allocation. The host restores the terminal and reports it on stderr.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fatalError(std::string_view operation, std::string_view file = {});

}  // namespace morvale
