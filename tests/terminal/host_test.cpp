#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <thread>

#include "terminal/host.h"

namespace morvale {
namespace {

// Runs runOnTerminal in a child process on a pseudo terminal, so that the
// real set-up, key reading and restore run without touching ours.
class PtyChild {
public:
    explicit PtyChild(const std::function<int(Pc&)>& program) {
        winsize size{};
        size.ws_col = screenColumns;
        size.ws_row = screenRows;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "openpty";
        int errors[2];
        if (::pipe(errors) != 0) ADD_FAILURE() << "pipe";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);  // a group of its own can be stopped
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::dup2(slave_, STDIN_FILENO);
            ::dup2(slave_, STDOUT_FILENO);
            ::dup2(errors[1], STDERR_FILENO);
            ::setenv("TERM", "xterm-256color", 1);
            ::_exit(runOnTerminal(program));
        }
        ::close(errors[1]);
        errors_ = errors[0];
    }

    ~PtyChild() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
        ::close(slave_);
        ::close(errors_);
    }

    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    // Reads the terminal output until it holds the text (or five seconds pass).
    bool waitForOutput(std::string_view text) {
        for (int tries = 0; tries < 500 && output_.find(text) == std::string::npos; ++tries) readOutput(10);
        return output_.find(text) != std::string::npos;
    }

    void type(std::string_view bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void signal(int number) { ::kill(pid_, number); }
    void resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &size);
        signal(SIGWINCH);  // the child has no controlling terminal to send it
    }

    // Waits for the child to end (or stop), reading its output meanwhile;
    // the raw wait status. A child still running after ten seconds is killed.
    int wait(int options = 0) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid_, &status, WNOHANG | options) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the program did not end within ten seconds";
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            readOutput(10);
        }
        waited_ = WIFEXITED(status) || WIFSIGNALED(status);
        readOutput(0);
        return status;
    }

    std::size_t outputSize() const { return output_.size(); }
    bool outputSince(std::size_t start, std::string_view text) {
        for (int tries = 0; tries < 500 && output_.find(text, start) == std::string::npos; ++tries) readOutput(10);
        return output_.find(text, start) != std::string::npos;
    }

    std::string errors() {
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(errors_, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    bool terminalRestored() const {
        termios modes{};
        ::tcgetattr(slave_, &modes);
        return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
    }

    const std::string& output() const { return output_; }

private:
    void readOutput(int timeout) {
        pollfd source{master_, POLLIN, 0};
        if (::poll(&source, 1, timeout) <= 0) return;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
    }

    int master_ = -1;
    int slave_ = -1;
    int errors_ = -1;
    pid_t pid_ = -1;
    bool waited_ = false;
    std::string output_;
};

constexpr std::string_view leaveScreen = "\x1b[?1049l";

// Shows a marker, then reads keys; the exit status tells what arrived.
int readDownThenEsc(Pc& pc) {
    writeText(pc.console, "ready");
    const bool down = readKey(pc) == 0 && readKey(pc) == 80;
    const bool esc = readKey(pc) == 27;
    return down && esc ? 42 : 1;
}

TEST(TerminalHost, KeysArriveDecodedAndTheTerminalIsRestoredAtTheEnd) {
    PtyChild child(readDownThenEsc);
    ASSERT_TRUE(child.waitForOutput("ready"));
    EXPECT_FALSE(child.terminalRestored());
    child.type("\x1b[B");
    child.type("\x1b");  // a lone Esc, taken as the key after the escape delay
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_TRUE(child.terminalRestored());
    EXPECT_NE(child.output().rfind(leaveScreen), std::string::npos);
    EXPECT_EQ(child.errors(), "");
}

// As the PC's keyboard buffer did, the beep keeps every key typed meanwhile.
TEST(TerminalHost, KeysTypedDuringABeepAreAllReadInOrder) {
    PtyChild child([](Pc& pc) -> int {
        writeText(pc.console, "ready");
        readKey(pc);
        soundTone(pc, Tone{100, 250});
        const bool inOrder =
            readKey(pc) == 'e' && readKey(pc) == '-' && readKey(pc) == 0 && readKey(pc) == 75 && readKey(pc) == '3';
        return inOrder ? 42 : 1;
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    child.type("1");
    ASSERT_TRUE(child.waitForOutput("\a"));
    for (std::string_view key : {"e", "-", "\x1b[D", "3"}) child.type(key);
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

// The size notice hides the screen: keys typed meanwhile are not acted on,
// and an Esc there does not end the program unseen.
TEST(TerminalHost, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
    PtyChild child([](Pc& pc) -> int {
        writeText(pc.console, "ready");
        return readKey(pc);
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    const std::size_t before = child.outputSize();
    child.resize(60, 20);
    ASSERT_TRUE(child.outputSince(before, "needs a terminal"));
    child.type("q\x1b");
    // Time for the lone Esc to be taken as a key, as it would be while small.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::size_t small = child.outputSize();
    child.resize(80, 25);
    ASSERT_TRUE(child.outputSince(small, "ready"));  // drawn again
    child.type("x");
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'x');
}

TEST(TerminalHost, AFatalErrorIsReportedInOneLineAfterTheRestore) {
    PtyChild child([](Pc& pc) -> int {
        writeText(pc.console, "ready");
        readKey(pc);
        fatalError("write", "LISTING.TXT");
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    child.type("x");
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(child.errors(), "morvale: cannot write 'LISTING.TXT'\n");
    EXPECT_TRUE(child.terminalRestored());
}

TEST(TerminalHost, EndingSignalsRestoreTheTerminalFirst) {
    for (int number : {SIGTERM, SIGHUP, SIGSEGV}) {
        PtyChild child(readDownThenEsc);
        ASSERT_TRUE(child.waitForOutput("ready"));
        child.signal(number);
        const int status = child.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << number;
        EXPECT_EQ(WTERMSIG(status), number);
        EXPECT_TRUE(child.terminalRestored()) << number;
        EXPECT_NE(child.output().rfind(leaveScreen), std::string::npos) << number;
    }
}

TEST(TerminalHost, ExitAndTerminateFromInsideTheProgramRestoreTheTerminal) {
    PtyChild exiting([](Pc&) -> int { std::exit(3); });
    const int exited = exiting.wait();
    ASSERT_TRUE(WIFEXITED(exited));
    EXPECT_EQ(WEXITSTATUS(exited), 3);
    EXPECT_TRUE(exiting.terminalRestored());

    PtyChild terminating([](Pc&) -> int { std::terminate(); });
    const int aborted = terminating.wait();
    ASSERT_TRUE(WIFSIGNALED(aborted));
    EXPECT_EQ(WTERMSIG(aborted), SIGABRT);
    EXPECT_TRUE(terminating.terminalRestored());
    EXPECT_NE(terminating.output().rfind(leaveScreen), std::string::npos);
}

TEST(TerminalHost, AStopRestoresTheTerminalAndContinuingSetsItUpAgain) {
    PtyChild child(readDownThenEsc);
    ASSERT_TRUE(child.waitForOutput("ready"));
    child.signal(SIGTSTP);
    ASSERT_TRUE(WIFSTOPPED(child.wait(WUNTRACED)));
    EXPECT_TRUE(child.terminalRestored());
    const std::size_t stoppedAt = child.outputSize();

    child.signal(SIGCONT);
    EXPECT_TRUE(child.outputSince(stoppedAt, "ready"));  // redrawn whole
    EXPECT_FALSE(child.terminalRestored());
    child.type("\x1b[B\x1b");
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

// Shows a picture until a key, then the text screen again until another.
int pictureThenText(Pc& pc) {
    writeText(pc.console, "before");
    pc.framebuffer = {64, 48, 15, std::vector<std::uint8_t>(64 * 48, 4), {}};
    pc.graphicsShown = true;
    const std::uint8_t key = readKey(pc);
    pc.graphicsShown = false;
    writeText(pc.console, " after");
    readKey(pc);
    return key;
}

constexpr std::string_view deviceAttributesQuery = "\x1b[c";

TEST(TerminalHost, PictureInSymbolsRedrawnAtAResizeAndTheTextScreenRepaintedAfter) {
    PtyChild child(pictureThenText);
    ASSERT_TRUE(child.waitForOutput(deviceAttributesQuery));
    std::size_t since = child.outputSize();
    child.type("\x1b[?62;22c");  // no sixel, no kitty
    // 80 x 25 cells of 8 x 16 pixels (assumed): 67 columns wide, centred.
    EXPECT_TRUE(child.outputSince(since, "\x1b[2J"));
    EXPECT_TRUE(child.outputSince(since, "\x1b[1;7H"));

    since = child.outputSize();
    child.resize(100, 30);
    EXPECT_TRUE(child.outputSince(since, "\x1b[1;11H")) << "80 columns now, centred in 100";

    since = child.outputSize();
    child.type("x");
    EXPECT_TRUE(child.outputSince(since, "before after")) << "the whole text screen";
    child.type("y");
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'x');
}

TEST(TerminalHost, PictureInSixelsWhereTheTerminalSaysSoAndKeysTypedMeanwhileKept) {
    PtyChild child(pictureThenText);
    ASSERT_TRUE(child.waitForOutput(deviceAttributesQuery));
    const std::size_t since = child.outputSize();
    child.type("\x1b[6;20;10t\x1b[?62;4;22cz");  // sixel, cells of 10 x 20 pixels, and a key
    // 64 columns of 10 pixels by 24 rows of 20, the bottom row left free.
    EXPECT_TRUE(child.outputSince(since, "\x1b[1;9H\x1bP"));
    EXPECT_TRUE(child.outputSince(since, "before after"));
    child.type("y");
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'z');
}

}  // namespace
}  // namespace morvale
