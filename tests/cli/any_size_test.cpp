// Data beyond the menus' tables: the command line reads, builds, compares
// and predicts it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// 300 observations of 30 X variables, Y first, from a fixed sequence.
std::string wideData() {
    // State restarts at 7 on each call, so standard input and wide.dat below hold the same text.
    std::string text;
    unsigned state = 7;
    // Unsigned arithmetic wraps by rule, so the sequence is the same everywhere. From 7 the state
    // becomes 3429651764; divided by 65536 that is 52332, and modulo 2000 it is 332. The first X
    // is thus 3.32 - 10 = -6.68, and each X lies from -10 to 9.99.
    auto next = [&] { return (state = state * 1103515245u + 12345u) / 65536u % 2000; };
    for (int r = 1; r <= 300; ++r) {
        std::string line = std::to_string(r % 17);
        for (int v = 1; v <= 30; ++v) line += " " + std::to_string(next() / 100.0 - 10);
        text += line + "\r\n";
    }
    return text;
}

long lineCount(const std::string& text) { return std::ranges::count(text, '\n'); }

TEST(CommandLineAtAnySize, BuildsComparesAndPredictsBeyondTheMenusTables) {
    TempDir dir;
    dir.write("wide.dat", wideData());
    const CliResult built =
        runCli({"build", "-", "-o", dir.file("net.json"), "--max-layers", "2", "--threads", "3", "-q"}, wideData());
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string network = dir.read("net.json");
    EXPECT_NE(network.find("\"variableCount\": 30,"), std::string::npos);
    EXPECT_NE(network.find("\"observationCount\": 300,"), std::string::npos);
    // No --training is given: 300 rows split into 200 to train and 100 to check.
    EXPECT_NE(network.find("\"trainingCount\": 200,"), std::string::npos);

    const CliResult alone = runCli(
        {"build", dir.file("wide.dat"), "-o", dir.file("alone.json"), "--max-layers", "2", "--threads", "1", "-q"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    // Both the source of the data and the number of threads differ here, so neither may leave a
    // trace in the network.
    EXPECT_EQ(dir.read("alone.json"), network);

    // Blocks of 64 rows, ending inside the training and the checking rows:
    // another network, the same on any number of threads.
    const CliResult blocked = runCli({"build", dir.file("wide.dat"), "-o", dir.file("blocked.json"), "--max-layers",
                                      "2", "--threads", "3", "--block-rows", "64", "-q"});
    ASSERT_EQ(blocked.status, 0) << blocked.err;
    const CliResult blockedAlone = runCli({"build", dir.file("wide.dat"), "-o", dir.file("blocked1.json"),
                                           "--max-layers", "2", "--threads", "1", "--block-rows", "64", "-q"});
    ASSERT_EQ(blockedAlone.status, 0) << blockedAlone.err;
    EXPECT_EQ(dir.read("blocked1.json"), dir.read("blocked.json"));
    // Without this, a --block-rows that did nothing would pass the comparison above.
    EXPECT_NE(dir.read("blocked.json"), network);

    const CliResult compared = runCli({"compare", dir.file("net.json"), dir.file("wide.dat"), "--format", "csv"});
    ASSERT_EQ(compared.status, 0) << compared.err;
    // One line for each of the 300 rows and one more, which predict's output below does not have.
    EXPECT_EQ(lineCount(compared.out), 301);
    const CliResult predicted = runCli({"predict", dir.file("net.json"), dir.file("wide.dat")});
    ASSERT_EQ(predicted.status, 0) << predicted.err;
    EXPECT_EQ(lineCount(predicted.out), 300);
}

}  // namespace
}  // namespace morvale::test
