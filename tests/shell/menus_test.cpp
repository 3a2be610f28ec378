/*
 * Starts the whole program with no keys scripted and checks the first screen that waits for one.
 */
#include <gtest/gtest.h>

#include "shell/program.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

TEST(Program, TitleScreenAndMainMenu) {
    Harness h;
    // False is the expected end: the first wait finds the script empty, which stops the run after
    // its screen is recorded.
    EXPECT_FALSE(h.runProgram());
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(23, 1, 35), " MORVALE - A Neural Network System ");
    EXPECT_EQ(s.attr(23, 1), 113);
    EXPECT_EQ(s.ch(1, 1), 201);
    EXPECT_EQ(s.attr(1, 1), 7);
    EXPECT_EQ(s.text(18, 24, 45), makersNotice());
    EXPECT_EQ(s.attr(18, 24), 9);
    EXPECT_EQ(s.text(30, 9, 22), " Data Manipulation    ");
    EXPECT_EQ(s.attr(30, 9), 0x1F);
    EXPECT_EQ(s.attr(30, 10), 0x02);
}

}  // namespace
}  // namespace morvale::test
