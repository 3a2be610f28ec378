/*
 * Switches the terminal between the shell's modes and the program's, and gives it back on exit, on
 * a handled ending or fatal signal, on std::terminate and on a stop. All paths share one global
 * session, whose active flag makes a repeated restoreTerminal do nothing. startTerminal must come
 * first, as it fills in the modes, texts and pipe the rest relies on. Resize and continue handlers
 * only set a flag and wake the main line through the pipe. The main line collects the flags with
 * takeSignalEvents and uses resumeTerminal to re-enter program mode after a stop.
 */
#include "terminal/session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/pc.h"

namespace morvale {

namespace {

// Signal handlers reach the terminal only through this record. Its texts
// are set before any handler is installed and never change afterwards.
struct Session {
    termios shellModes{};
    termios programModes{};
    std::string enter;
    std::string leave;
    std::atomic<bool> active{false};
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t continued = 0;
    std::terminate_handler previousTerminate = nullptr;
};

Session session;

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The fatal signals are missing on purpose: a fault must be handled where it happens, even during
// output.
constexpr int deferredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

// A write may take only part of the bytes or be interrupted, so it goes on with the rest until
// none is left.
void writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
            return;  // the terminal has gone; its hangup signal follows
        }
    }
}

// Runs inside signal handlers, so the interrupted code must find its errno unchanged. If the pipe
// is full the byte is lost, which does no harm: unread bytes already wake the reader.
void wake() {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(session.wakeWrite, &byte, 1);
    errno = saved;
}

// Both callers hold DeferredSignals, so no stop or ending signal can fall between the mode change
// and the flag that makes restoreTerminal act.
void enterProgramMode() {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &session.programModes);
    writeAll(session.enter);
    session.active = true;
}

// The flags are unsigned constants (SA_RESETHAND is the sign bit) for an int field.
void install(int signal, void (*handler)(int), unsigned flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(flags);
    ::sigaction(signal, &action, nullptr);
}

// Restores, then lets the signal take its default course once the handler returns.
void onEnding(int signal) {
    restoreTerminal();
    ::raise(signal);
}

// Gives the terminal back, then really stops the process. SIGTSTP is blocked while its own handler
// runs, so it needs both the default action and unblocking before the raise takes effect. After
// continuing, only the handler is reinstalled; program mode is left to the main line, which learns
// of it through SIGCONT.
void onStop(int) {
    const int saved = errno;
    restoreTerminal();
    install(SIGTSTP, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);  // stopped here until continued
    install(SIGTSTP, onStop, SA_RESTART);
    errno = saved;
}

void onContinue(int) {
    session.continued = 1;
    wake();
}

void onResize(int) {
    // The flag is set before the byte is sent, so a woken reader finds it.
    session.resized = 1;
    wake();
}

// The abort raises SIGABRT and so reaches onEnding, where the cleared active flag prevents a
// second restore.
void onTerminate() {
    restoreTerminal();
    if (session.previousTerminate != nullptr) session.previousTerminate();
    std::abort();
}

void installHandlers() {
    // SA_RESETHAND puts the default action back before onEnding runs, so its raise ends the
    // process instead of calling the handler again.
    for (int signal : endingSignals) install(signal, onEnding, SA_RESETHAND);
    for (int signal : fatalSignals) install(signal, onEnding, SA_RESETHAND);
    install(SIGTSTP, onStop, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
    std::atexit(restoreTerminal);
    session.previousTerminate = std::set_terminate(onTerminate);
}

// Holds back the signals that touch the terminal while the main line does.
class DeferredSignals {
public:
    DeferredSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : deferredSignals) sigaddset(&set, signal);
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    // Puts back the earlier mask rather than unblocking the set, so one guard may live inside
    // another.
    ~DeferredSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    DeferredSignals(const DeferredSignals&) = delete;
    DeferredSignals& operator=(const DeferredSignals&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

void startTerminal(const TerminalTraits& traits) {
    if (::tcgetattr(STDIN_FILENO, &session.shellModes) != 0) fatalError("read the terminal's modes");
    int wake[2];
    // Without O_NONBLOCK the drain in takeSignalEvents would hang on the empty pipe, and a full
    // one would block a handler.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) fatalError("create the signal pipe");
    session.wakeRead = wake[0];
    session.wakeWrite = wake[1];
    session.enter = traits.enterScreen;
    session.leave = "\x1b[0m" + traits.cursor.restore + traits.leaveScreen;

    termios& modes = session.programModes;
    modes = session.shellModes;
    // Enter now arrives as a carriage return, and Ctrl-S and Ctrl-Q arrive as keys. ISIG is left
    // as the shell had it, so where it is set Ctrl-C still raises SIGINT.
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;

    // Held from before the handlers go in until program mode is complete; a signal arriving
    // meanwhile is delivered at the end of this function.
    const DeferredSignals deferred;
    installHandlers();
    enterProgramMode();
}

void restoreTerminal() {
    // The exchange lets just one caller through for each time program mode was entered.
    if (!session.active.exchange(false)) return;
    // The texts go out first; TCSAFLUSH then waits for them and discards unread input, so that
    // leftover keys don't reach the shell.
    writeAll(session.leave);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &session.shellModes);
}

void resumeTerminal() {
    const DeferredSignals deferred;
    enterProgramMode();
}

int signalWakeDescriptor() { return session.wakeRead; }

SignalEvents takeSignalEvents() {
    char drain[64];
    // Drained before the flags are read: a signal in between leaves at worst a spare wake-up. The
    // other way round, its byte could be swallowed while its flag went unseen.
    while (::read(session.wakeRead, drain, sizeof drain) > 0) {
    }
    // Blocks the handlers so that none can set a flag between its reading and its clearing, which
    // would lose the event.
    const DeferredSignals deferred;
    SignalEvents events{session.resized != 0, session.continued != 0};
    session.resized = 0;
    session.continued = 0;
    return events;
}

void writeToTerminal(std::string_view bytes) {
    const DeferredSignals deferred;
    writeAll(bytes);
}

TerminalSize terminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {screenColumns, screenRows};
    }
    return {size.ws_col, size.ws_row};
}

}  // namespace morvale
