#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "cli/cli_run.h"
#include "cli/command_line.h"

namespace morvale::test {
namespace {

// What the line wrote so far; the stream is read only once the line is gone.
TEST(ProgressLine, TellsTheWorkWithItsSecondsAndClearsItselfAtTheEnd) {
    std::ostringstream err;
    const auto started = std::chrono::steady_clock::now();
    {
        ProgressLine line(err, true, std::chrono::milliseconds(0));
        line.tell("Layer 1: fitting 276 pairs");
        // The line is drawn by its own thread; a few redraws take well under a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        line.aside([&] { err << "Layer 1: minimum error 0.1\n"; });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // Drawn while it stays the same only once, taken off for the other output, drawn again, cleared at the end;
    // the seconds are the machine's.
    const std::string written = err.str();
    const std::string line = "\r\x1b[KLayer 1: fitting 276 pairs (";
    EXPECT_TRUE(written.starts_with(line)) << written;
    EXPECT_NE(written.find(" s)\r\x1b[KLayer 1: minimum error 0.1\n" + line), std::string::npos) << written;
    EXPECT_TRUE(written.ends_with(" s)\r\x1b[K")) << written;
    std::size_t draws = 0;
    for (std::size_t at = written.find(line); at != std::string::npos; at = written.find(line, at + 1)) ++draws;
    // Twice, and once more for each second that passed, however long a busy machine made the sleeps.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_LE(draws, 2u + static_cast<std::size_t>(seconds.count()) + 1u) << written;
}

TEST(ProgressLine, WritesNothingWhenNotShownOrBeforeItsDelay) {
    std::ostringstream hidden, quick;
    {
        ProgressLine notShown(hidden, false, std::chrono::milliseconds(0));
        notShown.tell("work");
        ProgressLine beforeDelay(quick, true, std::chrono::hours(1));
        beforeDelay.tell("work");
    }
    EXPECT_EQ(hidden.str(), "");
    EXPECT_EQ(quick.str(), "");
}

// With -q a build says nothing on a terminal's standard error either.
TEST(ProgressLine, QuietBuildOnATerminalWritesNoProgress) {
    const std::string data = fixture("trees.dat");
    std::vector<const char*> argv{"morvale", "build", data.c_str(), "-o", "-", "-q"};
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine(static_cast<int>(argv.size()), argv.data(), {in, out, err, true}), 0);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace morvale::test
