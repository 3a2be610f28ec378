#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "cli/cli_run.h"
#include "cli/command_line.h"

namespace morvale::test {
namespace {

// What the line wrote so far; the stream is read only once the line is gone.
TEST(ProgressLine, TellsTheWorkWithItsSecondsAndClearsItselfAtTheEnd) {
    std::ostringstream err;
    {
        ProgressLine line(err, true, std::chrono::milliseconds(0));
        line.tell("Layer 1: fitting 276 pairs");
        // The line is drawn by its own thread; a few redraws take well under a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const std::string written = err.str();
    EXPECT_TRUE(written.starts_with("\r\x1b[KLayer 1: fitting 276 pairs (0 s)")) << written;
    EXPECT_TRUE(written.ends_with("\r\x1b[K")) << written;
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
