/*
 * Drives the virtual PC from a real terminal: its keyboard bytes become PC keys and its console or
 * graphics screen is drawn as escape sequences. One TerminalHost, living in runStarted, holds what
 * the hooks share, and the program reaches the terminal through those hooks. Bytes pass from
 * readKeys through the decoder to queue, which appends to the PC's key list. Drawing goes through
 * present, which first takes in pending signals. The terminal must be started before the program
 * runs and restored after it, on failure too.
 */
#include "terminal/host.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "terminal/key_decoder.h"
#include "terminal/memory_gauge.h"
#include "terminal/picture_host.h"
#include "terminal/screen_update.h"
#include "terminal/session.h"
#include "terminal/terminfo.h"

namespace morvale {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The least time between draws made through presentIfDue; a direct call of present ignores it.
constexpr auto presentInterval = milliseconds(16);

// The two flags describe what the terminal shows now. Whatever else overwrites it must clear
// shown.valid, and noticeShown too if the size notice may be gone or out of date.
struct TerminalHost {
    TerminalTraits traits;
    ColourDepth depth = ColourDepth::eight;
    milliseconds escapeDelay{25};
    TerminalSize size{screenColumns, screenRows};
    ShownScreen shown;
    bool noticeShown = false;
    KeyDecoder decoder;
    Clock::time_point pendingSince;
    Clock::time_point lastPresent;
    MemoryGauge memory;
    PictureHost picture;
};

void takeSignals(TerminalHost& host) {
    const SignalEvents events = takeSignalEvents();
    // The terminal is resumed before its size is read. A stop counts as a resize as well, since
    // the window may have changed and the old picture of the screen can no longer be relied on.
    if (events.continued) resumeTerminal();
    if (events.resized || events.continued) {
        host.size = terminalSize();
        host.shown.valid = false;
        host.noticeShown = false;
    }
}

bool tooSmall(const TerminalHost& host) { return host.size.columns < screenColumns || host.size.rows < screenRows; }

// Keys typed while the size notice hides the screen are dropped: they would
// act on a screen the user cannot see. The graphics screen fits any size.
void queue(TerminalHost& host, Pc& pc, const std::vector<std::uint8_t>& keys) {
    // Signals come first so that the size test below uses the current size, even when a resize
    // arrived together with the keys.
    takeSignals(host);
    if (pc.graphicsShown || !tooSmall(host)) pc.keys.insert(pc.keys.end(), keys.begin(), keys.end());
}

void takeTyped(TerminalHost& host, Pc& pc, std::string_view bytes) {
    std::vector<std::uint8_t> keys;
    decodeKeys(host.decoder, bytes, keys);
    host.pendingSince = Clock::now();  // the delay runs from the last byte
    queue(host, pc, keys);
}

void present(TerminalHost& host, Pc& pc) {
    takeSignals(host);
    host.lastPresent = Clock::now();
    if (pc.graphicsShown) {
        // Asking the terminal can also pick up keys typed meanwhile; they go through the decoder
        // like other input instead of being lost.
        const std::string typed = askTerminalOnce(host.picture);
        if (!typed.empty()) takeTyped(host, pc, typed);
        presentPicture(host.picture, pc.framebuffer, host.size, host.depth, host.traits.cursor);
        return;
    }
    // After the picture the terminal no longer holds the text cells, so the console has to be
    // drawn afresh.
    if (leavePicture(host.picture)) {
        host.shown.valid = false;
        host.noticeShown = false;
    }
    if (tooSmall(host)) {
        // The notice is written once, not at each present; takeSignals clears the flag, so a new
        // size gets a new notice.
        if (!host.noticeShown) {
            writeToTerminal(sizeNoticeScreen(host.size.columns, host.size.rows, host.traits.cursor));
            host.noticeShown = true;
            host.shown.valid = false;
        }
        return;
    }
    const std::string update = screenUpdate(host.shown, pc.console, host.depth, host.traits.cursor);
    if (!update.empty()) writeToTerminal(update);
}

bool presentationDue(const TerminalHost& host) { return Clock::now() - host.lastPresent >= presentInterval; }

void presentIfDue(TerminalHost& host, Pc& pc) {
    if (presentationDue(host)) present(host, pc);
}

// Reads what the keyboard has sent within the timeout (negative: no limit),
// or until a signal wakes the wait, and queues the keys it completes.
void readKeys(TerminalHost& host, Pc& pc, int timeout) {
    // The second descriptor is there only to end the wait when a signal arrives; the caller's next
    // present or queue handles the signal.
    pollfd sources[] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    if (::poll(sources, 2, timeout) < 0 && errno != EINTR) fatalError("wait for the keyboard");
    // Hang-up and error also lead to the read, so a lost terminal ends in the fatal error below
    // rather than in an endless loop of wakeups.
    if ((sources[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    char bytes[4096];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (count <= 0) fatalError("read the keyboard");
    takeTyped(host, pc, std::string_view(bytes, static_cast<std::size_t>(count)));
}

// Milliseconds until a pending Esc is taken as a key, or -1 when none is pending.
int escapeTimeout(const TerminalHost& host) {
    if (!awaitingEscapeDelay(host.decoder)) return -1;
    const auto left = host.escapeDelay - std::chrono::duration_cast<milliseconds>(Clock::now() - host.pendingSince);
    // With a delay of 25, 10 ms after the last byte leave 15. After 40 ms the difference is -15,
    // raised to 0 because poll would take a negative timeout as no limit.
    return static_cast<int>(std::max<milliseconds::rep>(left.count(), 0));
}

void resolveEscape(TerminalHost& host, Pc& pc) {
    // Only 0 means the delay has run out: -1 says nothing is pending, and a positive value that
    // the rest of a sequence may still come.
    if (escapeTimeout(host) != 0) return;
    std::vector<std::uint8_t> keys;
    resolvePending(host.decoder, keys);
    queue(host, pc, keys);
}

// Returns only once a key is queued. Keys dropped under the size notice leave the list empty, so
// the wait goes on.
void waitForKey(TerminalHost& host, Pc& pc) {
    present(host, pc);
    while (pc.keys.empty()) {
        readKeys(host, pc, escapeTimeout(host));
        resolveEscape(host, pc);
        if (pc.keys.empty()) present(host, pc);  // a resize or a return from the shell
    }
}

// The timeout of 0 keeps this from blocking, so a busy program can call it often; the interval
// limits how often it draws.
void pollKeys(TerminalHost& host, Pc& pc) {
    readKeys(host, pc, 0);
    resolveEscape(host, pc);
    presentIfDue(host, pc);
}

// The screen is brought up to date first, so the user sees what belongs to the sound. The bell has
// no length of its own; the sleep keeps the tone's duration.
void sound(TerminalHost& host, Pc& pc, Tone tone) {
    present(host, pc);
    writeToTerminal("\a");
    std::this_thread::sleep_for(milliseconds(tone.milliseconds));
}

// The hooks hold the host by reference, so it must outlive their use; runStarted declares it
// before the Pc for this reason.
void installHooks(TerminalHost& host, Pc& pc) {
    pc.host.waitForKey = [&host](Pc& p) { waitForKey(host, p); };
    pc.host.pollKeys = [&host](Pc& p) { pollKeys(host, p); };
    pc.host.presentNow = [&host](Pc& p) { present(host, p); };
    pc.host.presentSoon = [&host](Pc& p) { presentIfDue(host, p); };
    pc.host.presentationDue = [&host](const Pc&) { return presentationDue(host); };
    pc.host.sound = [&host](Pc& p, Tone tone) { sound(host, p, tone); };
    pc.host.freeMemory = [&host] { return freeMemoryBytes(host.memory); };
}

// Glyphs are written as UTF-8 whatever the locale; the character type
// follows it where it can, and is UTF-8 where the locale is not.
void chooseUtf8Characters() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

int reportFailure(const char* what) {
    // Restoring comes first so that the message appears on the user's ordinary screen.
    restoreTerminal();
    std::fprintf(stderr, "morvale: %s\n", what);
    return 2;
}

int runStarted(const std::function<int(Pc&)>& program) {
    TerminalHost host;
    host.traits = readTerminalTraits();
    host.depth = colourDepthFor(std::getenv("COLORTERM"), host.traits.colours);
    host.escapeDelay = milliseconds(escapeDelayFrom(std::getenv("ESCDELAY")));
    startTerminal(host.traits);
    host.size = terminalSize();
    Pc pc;
    installHooks(host, pc);
    const int status = program(pc);
    // Shows what the program wrote since the last draw, before the terminal is given back.
    present(host, pc);
    restoreTerminal();
    return status;
}

}  // namespace

int runOnTerminal(const std::function<int(Pc&)>& program) {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("morvale: needs a terminal (standard input and output must be a terminal)\n", stderr);
        return 1;
    }
    chooseUtf8Characters();
    // An exception skips the restore in runStarted, so each handler restores through
    // reportFailure. bad_alloc must be caught before its base class, or its own message would
    // never be used.
    try {
        return runStarted(program);
    } catch (const std::bad_alloc&) {
        return reportFailure("out of memory");
    } catch (const std::exception& error) {
        return reportFailure(error.what());
    } catch (...) {
        return reportFailure("unexpected failure");
    }
}

int showPictureOnTerminal(const Framebuffer& picture) {
    return runOnTerminal([&picture](Pc& pc) {
        pc.framebuffer = picture;
        pc.graphicsShown = true;
        readKey(pc);
        // Cleared before returning so that the closing present in runStarted takes the text path,
        // which leaves the picture.
        pc.graphicsShown = false;
        return 0;
    });
}

}  // namespace morvale
