/*
 * Runs whole build commands, then predict and summary on what they saved, and compares exit
 * status, both output streams and the files left behind. Status 1 stands for data or a file that
 * fails and status 2 for refused arguments, whose message ends with usageHint. Messages are mostly
 * compared as exact text, so a change of wording must be made here too. Runs write into a TempDir
 * made for the test, which lets an empty directory prove that a refused build left nothing. Some
 * tests go below the command line and call the output check, the subset search or runCommandLine
 * themselves, to supply inputs or expected results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "cli/command_error.h"
#include "cli/command_line.h"
#include "cli/network_output.h"
#include "cli/table_output.h"
#include "netfile/network_store.h"
#include "network/layer_sums.h"
#include "network/level_lists.h"
#include "network/network_support.h"
#include "network/subset_search.h"
#include "platform/numtext.h"
#include "platform/real6.h"
#include "support/fixture_data.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

// Binary mode keeps the carriage returns, which the listings and data are compared and fed with. A
// file that cannot be opened gives an empty string, so a missing golden file shows up as a failed
// comparison in the caller.
std::string readGolden(const std::string& name) {
    std::ifstream in(fixture(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// What build tells of stackls.dat with 15 rows to train: the layers, the one
// kept, and the fit.
const std::string stacklsSummary =
    "Layer 1: minimum error 0.1240319, 3 nodes carried into the next layer\n"
    "Layer 2: minimum error 0.3715891 (layer 1: 0.1240319), 1 node carried into the next layer\n"
    "The network has 1 layer of the 2 built: the last made the error worse.\n"
    "set          rows          RMSE           MAE           R^2  relative error\n"
    "training       15      3.493181      2.835818     0.8832389      0.02343594\n"
    "checking        6      3.825672      3.657464    -0.3041769       0.1240319\n";

// Training on 15 of the 21 rows leaves 6 to check. The second layer's error, 0.3715891, is above
// the first's 0.1240319, so the network goes back to one layer, and the checking row of the fit
// repeats the first layer's error.
TEST(BuildCommand, WritesTheMenusListingAndALinePerLayer) {
    TempDir dir;
    const CliResult r = runCli({"build", fixture("stackls.dat"), "-o", dir.file("net.json"), "--training", "15",
                                "--listing", dir.file("build.lst")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, stacklsSummary);
    // With the network in a file the summary belongs on standard output; it moves to standard
    // error when the network itself goes to standard output.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("build.lst"), readGolden("golden/stackls-create.lst"));
    EXPECT_NE(dir.read("net.json").find("\"trainingCount\": 15,"), std::string::npos);
}

// A listing of many blocks of lines, written as the build makes them: every
// candidate once and in order, a file the same as standard output, and
// there each layer's line told after that layer's listing.
TEST(BuildCommand, AListingOfManyBlocksIsWrittenWholeAndInOrder) {
    // 200 variables make 200 * 199 / 2 = 19900 pairs in the first layer alone, enough text to fill
    // several blocks.
    constexpr int variables = 200, observations = 30;
    // The seed is fixed, but a distribution may draw other numbers under another standard library.
    // The checks below therefore rest on the order and structure of the listing and not on its
    // values.
    std::mt19937 random(8);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    std::string text;
    for (int r = 0; r < observations; ++r) {
        std::string line = realToText(value(random), 0, 4);
        for (int v = 0; v < variables; ++v) line += " " + realToText(value(random), 0, 4);
        text += line + "\n";
    }
    TempDir dir;
    dir.write("wide.dat", text);
    const CliResult quiet = runCli({"build", dir.file("wide.dat"), "-o", dir.file("a.json"), "--max-layers", "2", "-q",
                                    "--listing", dir.file("wide.lst")});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    const std::string listing = dir.read("wide.lst");
    // More than 2097152 bytes means at least three blocks. A listing that fitted into one block
    // would pass the order checks without testing how blocks are joined.
    ASSERT_GT(listing.size(), std::size_t{2} << 20);  // blocks of 1 MiB

    // Candidate numbers run 1, 2, ... in each layer, the first of all the pairs.
    std::vector<int> lastNode;
    // The label is 12 characters long and "Node = " is 7, which gives the offsets where the digits
    // begin. stoi stops at the first character after the number, so the rest of the short piece
    // does no harm.
    for (std::size_t at = listing.find("Iteration = "); at != std::string::npos;
         at = listing.find("Iteration = ", at + 1)) {
        // A number's few characters, not the rest of a listing of megabytes for each candidate.
        constexpr std::size_t numberText = 12;
        const int layer = std::stoi(listing.substr(at + 12, numberText));
        const int node = std::stoi(listing.substr(listing.find("Node = ", at) + 7, numberText));
        // A higher layer number opens just one new count. A listing that jumped from layer 1 to 3
        // would have two counts and fail the next check, and so would a line of layer 1 after
        // layer 2 had begun.
        if (layer > static_cast<int>(lastNode.size())) lastNode.push_back(0);
        ASSERT_EQ(layer, static_cast<int>(lastNode.size()));
        // The count goes up before it is compared, so a layer must start at 1, and a lost,
        // repeated or swapped candidate stops the test at the first wrong number.
        ASSERT_EQ(node, ++lastNode.back()) << "layer " << layer;
    }
    ASSERT_EQ(lastNode.size(), 2U);
    EXPECT_EQ(static_cast<std::size_t>(lastNode[0]), pairCount(variables));

    // Without -q the layers' lines are mixed into the listing on standard output. The quiet run's
    // file has the listing alone and serves as the measure for this one.
    const CliResult told =
        runCli({"build", dir.file("wide.dat"), "-o", dir.file("b.json"), "--max-layers", "2", "--listing", "-"});
    ASSERT_EQ(told.status, 0) << told.err;
    const std::string firstLayerEnd = "Maximum number of nodes in next layer";
    // The first and the last place of the phrase belong to layers 1 and 2. The blank line after
    // each ends that layer's listing, and adding 4 steps over its two line ends, so both offsets
    // are also lengths from the start of the listing.
    const std::size_t firstLayer = listing.find("\r\n\r\n", listing.find(firstLayerEnd)) + 4;
    const std::size_t secondLayer = listing.find("\r\n\r\n", listing.rfind(firstLayerEnd)) + 4;
    // Past the first layer the two texts are apart by the length of one layer line. If the first
    // layer ends at 1000 and its line takes 80 characters with the newline, the second layer
    // starts at 1080 in told.out and still at 1000 in listing.
    const std::size_t layerLine = told.out.find('\n', firstLayer) + 1;
    EXPECT_EQ(told.out.substr(0, firstLayer), listing.substr(0, firstLayer));
    EXPECT_TRUE(told.out.substr(firstLayer).starts_with("Layer 1: minimum error "));
    EXPECT_EQ(told.out.substr(layerLine, secondLayer - firstLayer),
              listing.substr(firstLayer, secondLayer - firstLayer));
    EXPECT_TRUE(told.out.substr(layerLine + secondLayer - firstLayer).starts_with("Layer 2: minimum error "));
    // What follows the second layer is searched for and not compared at a fixed place, because the
    // layer line stands before it.
    EXPECT_NE(told.out.find(listing.substr(secondLayer)), std::string::npos);
}

// -q silences standard output, yet the times asked for with --time still appear, the total first
// and then a line per layer.
TEST(BuildCommand, QuietWritesNothingAndTimeGoesToStandardError) {
    TempDir dir;
    const CliResult r = runCli({"build", fixture("trees.dat"), "-o", dir.file("net.json"), "-q", "--time"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("Build time: ")) << r.err;
    EXPECT_NE(r.err.find("\nLayer 1: "), std::string::npos) << r.err;
}

// One refused build of stackls.dat, which has 21 rows and 3 X variables; the limits in the
// messages follow from that, such as 20 as the highest --training, which leaves one row to check.
// err is the whole of standard error, not a part of it.
struct Refusal {
    std::vector<std::string> arguments;  // after "build DATA -o NET"
    int status;
    std::string err;
};

class BuildRefuses : public testing::TestWithParam<Refusal> {};

// Nothing is written when the build is refused: not the network, not a temporary file.
TEST_P(BuildRefuses, WithAMessageAndNoOutputFile) {
    const Refusal& c = GetParam();
    TempDir dir;
    std::vector<std::string> arguments{"build", fixture("stackls.dat"), "-o", dir.file("net.json")};
    // The case's options follow a command that is complete without them, so the refusal comes from
    // these options alone.
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliResult r = runCli(arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // Wrong arguments are refused before anything is told. With status 1 standard output is left
    // open, since a build that finds no usable candidate has already tried a layer.
    if (c.status == 2) {
        EXPECT_EQ(r.out, "");
    }
    // The data lies outside this directory, so a single entry would be something the refused build
    // wrote.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SetOptionsBoundsAndReadOptions, BuildRefuses,
    testing::Values(
        Refusal{{"--training", "5"}, 2, "morvale: --training: Value must be between 6 and 20!\n" + usageHint},
        Refusal{{"--training", "21"}, 2, "morvale: --training: Value must be between 6 and 20!\n" + usageHint},
        Refusal{{"--training", "x"}, 2, "morvale: --training: \"x\" is not a whole number\n" + usageHint},
        Refusal{{"--min-error", "0.0051"}, 2, "morvale: --min-error: 0.0051 is not between 0 and 0.005\n" + usageHint},
        Refusal{{"--min-error", "-0.001"}, 2, "morvale: --min-error: -0.001 is not between 0 and 0.005\n" + usageHint},
        Refusal{{"--stop-percent", "50.01"}, 2, "morvale: --stop-percent: 50.01 is not between 0 and 50\n" + usageHint},
        Refusal{{"--max-layers", "0"}, 2, "morvale: --max-layers: 0 is not between 1 and 32767 (or none)\n" + usageHint},
        Refusal{{"--max-layers", "100000"}, 2,
                "morvale: --max-layers: 100000 is not between 1 and 32767 (or none)\n" + usageHint},
        Refusal{{"--max-layers", "many"}, 2, "morvale: --max-layers: \"many\" is not a whole number\n" + usageHint},
        Refusal{{"--every", "3", "--training", "10"}, 2,
                "morvale: --training: every chooses the training rows itself\n" + usageHint},
        Refusal{{"--lags", "30"}, 2, "morvale: --lags: the first 30 of the 21 rows give only past values, which leaves 0 rows; at least 7 are "
                                            "needed\n" + usageHint},
        Refusal{{"--criterion", "kfold", "--folds", "40"}, 2,
                "morvale: --folds: must be 2 to the number of observations, 21\n" + usageHint},
        Refusal{{"--algorithm", "subsets", "--criterion", "kfold", "--folds", "40"}, 2,
                "morvale: --folds: must be 2 to the number of observations, 21\n" + usageHint},
        Refusal{{"--node", "cubic"}, 2,
                "morvale: --node: \"cubic\" is not one of quadratic, linear, bilinear\n" + usageHint},
        Refusal{{"--columns", "1:2"}, 2,
                "morvale: --columns: 1:2 holds the Y position 1 (--y): the X positions must leave it out\n" + usageHint},
        Refusal{{"--rows", "-99:3"}, 2, "morvale: --rows: Bad range entered, try again.\n" + usageHint},
        Refusal{{"--rows", "0:20"}, 2, "morvale: --rows: Bad range entered, try again.\n" + usageHint},
        Refusal{{"--columns", "-099:0"}, 2, "morvale: --columns: Bad range entered, try again.\n" + usageHint},
        Refusal{{"--rows", "10:15"}, 2, "morvale: --rows: Range entered contains less than 7 rows.\n" + usageHint},
        Refusal{{"--rows", "5:1"}, 2, "morvale: --rows: Bad range entered, try again.\n" + usageHint},
        Refusal{{"--rows", "5"}, 2, "morvale: --rows: \"5\" is not all or a range FIRST:LAST\n" + usageHint},
        Refusal{{"--columns", "3:3"}, 2, "morvale: --columns: Range entered contains less than 2 columns.\n" + usageHint},
        Refusal{{"--y", "0"}, 2, "morvale: --y: Value 0 not in range 1 to 2147483647\n" + usageHint},
        Refusal{{"--threads", "0"}, 2, "morvale: --threads: 0 is not between 1 and 1024\n" + usageHint},
        Refusal{{"--keep", "0"}, 2, "morvale: --keep: 0 is not between 1 and 32767\n" + usageHint},
        Refusal{{"--block-rows", "0"}, 2, "morvale: --block-rows: 0 is not between 1 and 2147483647\n" + usageHint},
        Refusal{{"--rows", "1:151"}, 1,
                "morvale: " + fixture("stackls.dat") + ": fewer observations were found than were specified: only 21\n"},
        Refusal{{"--columns", "2:25"}, 1,
                "morvale: " + fixture("stackls.dat") +
                    ": fewer X variables were found than were specified: only 3 X variables on a line\n"},
        Refusal{{"--stop-percent", "50"}, 1, "morvale: " + fixture("stackls.dat") + ": no network: no layer had a usable candidate\n"}));
// clang-format on

TEST(BuildCommand, DataFileErrorsNameTheFileAndThePlace) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    // Each case pairs a data file with the options that pick its columns. short_line.dat comes up
    // with Y before and after the X columns, because a line that is too short gives a different
    // message for a missing X and for a missing Y.
    const struct {
        std::string data;
        std::vector<std::string> selection;
        std::string reason;
    } cases[] = {
        {fixture("data/bad_number.dat"), {}, "line 3, value 2: illegal characters were found in a number"},
        {fixture("data/empty.dat"), {}, "the file is empty"},
        {fixture("data/short_line.dat"),
         {"--columns", "2:4"},
         "fewer X variables were found than were specified: only 2 X variables on a line"},
        {fixture("data/short_line.dat"), {"--columns", "2:3", "--y", "4"}, "line 4: no Y value was found in column 4"},
        {fixture("data/short_line.dat"), {"--y", "4"}, "line 4: no Y value was found in column 4"},
        {fixture("data/twenty.dat"), {"--columns", "1:3", "--y", "5"}, "line 1: no Y value was found in column 5"},
        {dir.file("missing.dat"), {}, "cannot open: No such file or directory"},
        {dir.path().string(), {}, "is a directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"build", c.data, "-o", net};
        arguments.insert(arguments.end(), c.selection.begin(), c.selection.end());
        const CliResult r = runCli(arguments);
        // These checks do not stop the test, so one wrong message does not hide the cases after
        // it. The arguments are well formed here, which is why status is 1 and no usageHint
        // follows.
        EXPECT_EQ(r.status, 1) << c.data;
        EXPECT_EQ(r.err, "morvale: " + c.data + ": " + c.reason + "\n");
    }
    // The cases share one output path, so a single look at the end covers them.
    EXPECT_FALSE(std::filesystem::exists(net));
}

TEST(BuildCommand, AnUnwritableNetworkLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    // The folder "no" does not exist. The message speaks of a file beside the network because the
    // new network is first written under another name in the same folder.
    const CliResult missingFolder = runCli({"build", fixture("trees.dat"), "-o", dir.file("no/net.json"), "-q"});
    EXPECT_EQ(missingFolder.status, 1);
    EXPECT_EQ(missingFolder.err,
              "morvale: cannot create a file beside " + dir.file("no/net.json") + ": No such file or directory\n");

    // This time the folder is good and the data is not, so the failure must leave the earlier
    // network's bytes untouched.
    dir.write("old.json", "old");
    const CliResult failed = runCli({"build", fixture("data/empty.dat"), "-o", dir.file("old.json")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(dir.read("old.json"), "old");
    // The empty braces make the end iterator of a directory, so distance counts the entries:
    // old.json alone makes 1, and a temporary file left behind would make 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The files are compared byte for byte with the one from a single thread. The order in which
// threads finish must therefore not decide between candidates, and the number of threads must not
// be saved.
TEST(BuildCommand, AnyNumberOfThreadsBuildsTheSameNetwork) {
    TempDir dir;
    for (const char* threads : {"1", "3", "16"}) {
        const CliResult r = runCli({"build", fixture("airqual.dat"), "-o", dir.file(std::string(threads) + ".nwk"),
                                    "-q", "--max-layers", "4", "--threads", threads});
        EXPECT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(dir.read("3.nwk"), dir.read("1.nwk"));
    EXPECT_EQ(dir.read("16.nwk"), dir.read("1.nwk"));
}

// A network saved as JSON keeps every bit of its doubles; the same build
// saved as a network file holds them rounded to its reals.
TEST(BuildCommand, JsonKeepsTheDoublesThatANetworkFileRounds) {
    TempDir dir;
    for (const char* name : {"net.nwk", "net.json"}) {
        const CliResult r = runCli({"build", fixture("airqual.dat"), "-o", dir.file(name), "-q", "--training", "90"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Reading both back puts the two forms into the same structure, so they can be compared node
    // by node.
    const NetworkReading file = loadNetwork(dir.file("net.nwk")), full = loadNetwork(dir.file("net.json"));
    ASSERT_TRUE(file.ok()) << file.reason;
    ASSERT_TRUE(full.ok()) << full.reason;
    const LevelLists rounded = collectLevels(*file.network.root), kept = collectLevels(*full.network.root);
    // The sizes are asserted first, here and for each level, because the loops use one index for
    // both lists.
    ASSERT_EQ(rounded.size(), kept.size());
    int notFileReals = 0;
    for (std::size_t level = 0; level < kept.size(); ++level) {
        ASSERT_EQ(rounded[level].size(), kept[level].size());
        for (std::size_t i = 0; i < kept[level].size(); ++i) {
            const NetworkNode& a = *rounded[level][i];
            const NetworkNode& b = *kept[level][i];
            const std::pair<double, double> coefficients[] = {{a.a, b.a}, {a.b, b.b}, {a.c, b.c},
                                                              {a.d, b.d}, {a.e, b.e}, {a.f, b.f}};
            for (const auto& [fileReal, value] : coefficients) {
                // Exact equality is right here: rounding the double from the JSON must give the
                // very value read from the network file, not one close to it.
                EXPECT_EQ(fileReal, roundToReal6(value));
                // The comparison adds 1 for each coefficient that the rounding changed.
                notFileReals += value != fileReal;
            }
        }
    }
    // At least one coefficient must have lost digits. If JSON stored rounded numbers too, each
    // equality above would hold and only this check would fail.
    EXPECT_GT(notFileReals, 0);
}

// stackls.dat has 3 X variables: the first layer carries 3 nodes, or fewer.
TEST(BuildCommand, KeepCarriesFewerNodes) {
    // Three variables make 3 * 2 / 2 = 3 pairs, so three nodes are the most that the first layer
    // can pass on.
    TempDir dir;
    const CliResult all = runCli({"build", fixture("stackls.dat"), "-o", dir.file("all.nwk"), "--training", "15"});
    const CliResult one =
        runCli({"build", fixture("stackls.dat"), "-o", dir.file("one.nwk"), "--training", "15", "--keep", "1"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(all.out.find("3 nodes carried into the next layer"), std::string::npos) << all.out;
    // A candidate joins two nodes. With one node carried there is no pair for layer 2, so it has
    // no usable candidate and the network falls back to layer 1 with the same error as before.
    EXPECT_TRUE(
        one.out.starts_with("Layer 1: minimum error 0.1240319, 1 node carried into the next layer\n"
                            "Layer 2: no usable candidate (layer 1: 0.1240319), 0 nodes carried into the next layer\n"
                            "The network has 1 layer of the 2 built: the last made the error worse.\n"))
        << one.out;
    const CliResult four =
        runCli({"build", fixture("stackls.dat"), "-o", dir.file("four.nwk"), "--training", "15", "--keep", "4"});
    // A --keep above the three nodes there are changes nothing: neither the text told nor a byte
    // of the saved network.
    EXPECT_EQ(four.out, all.out);
    EXPECT_EQ(dir.read("four.nwk"), dir.read("all.nwk"));
}

// Sorted by Y, with the zeros last: no candidate can be scored on them.
TEST(BuildCommand, CheckingRowsWhoseYAreAllZeroAreNamedAsTheReason) {
    // The first eight Y fall from 12 to 5 and the last four are 0; row 3, for example, is "10 3
    // 2". With --training 8 the checking rows are exactly the four zeros.
    std::string data;
    for (int r = 1; r <= 12; ++r)
        data += std::to_string(r <= 8 ? 13 - r : 0) + " " + std::to_string(r % 5) + " " + std::to_string(r * r % 7) +
                "\r\n";
    TempDir dir;
    const CliResult r = runCli({"build", "-", "-o", dir.file("net.json"), "--training", "8", "-q"}, data);
    EXPECT_EQ(r.status, 1);
    // Data from standard input is named "-" in messages, in the place where a file's path would
    // stand.
    EXPECT_EQ(r.err,
              "morvale: -: no network: no layer had a usable candidate (every Y of the checking rows is 0, so "
              "no error can be measured)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("net.json")));
}

// The saved network must not depend on where the data came from, so the two files have to be
// equal, with no name of a source in them.
TEST(BuildCommand, DataFromStandardInput) {
    TempDir dir;
    const CliResult r = runCli({"build", "-", "-o", dir.file("net.json"), "-q"}, readGolden("trees.dat"));
    EXPECT_EQ(r.status, 0) << r.err;
    const CliResult fromFile = runCli({"build", fixture("trees.dat"), "-o", dir.file("file.json"), "-q"});
    EXPECT_EQ(dir.read("net.json"), dir.read("file.json"));
}

// One output path with the size of the data meant for it. The counts are variables, observations
// and training rows, in that order.
struct FileForm {
    const char* name;
    std::string path;
    NetworkCounts counts;
    std::string refusal;  // empty: the network may be saved under path
};

class NetworkFileLimits : public testing::TestWithParam<FileForm> {};

TEST_P(NetworkFileLimits, AreCheckedBeforeTheBuild) {
    const FileForm& c = GetParam();
    try {
        // No form is asked for, so the path decides alone. A name without an extension counts as a
        // network file, and in net.json.nwk the last extension wins. No data is read: the counts
        // are enough to decide.
        checkNetworkOutput(c.path, chooseNetworkForm(c.path, {}), c.counts, false);
        // Reached when nothing was thrown, so a case that expects a refusal fails here with the
        // word "accepted".
        EXPECT_EQ(c.refusal, "") << "accepted";
    } catch (const CommandError& error) {
        // The path and the reason are kept apart in the error; the command line later joins them
        // as "morvale: path: reason". An error thrown for a case that should be accepted fails on
        // the reason, which is then expected to be empty.
        EXPECT_EQ(error.subject, c.path);
        EXPECT_EQ(error.reason, c.refusal);
        EXPECT_EQ(error.status, 1);
    }
}

// The variables come first here, while dataText takes the rows first; the callers below have to
// swap them. The text is the reason alone, without the path before it.
std::string beyondLimits(int variables, int observations) {
    return "a network file holds at most 24 X variables and 150 observations; this data set has " +
           std::to_string(variables) + " X variables and " + std::to_string(observations) +
           " observations: save the network as JSON (-o NAME.json or --format json)";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BuildOutput, NetworkFileLimits,
    testing::Values(FileForm{"more variables", "net.nwk", {25, 100, 66}, beyondLimits(25, 100)},
                    FileForm{"more observations", "net.nwk", {24, 151, 100}, beyondLimits(24, 151)},
                    FileForm{"both and a name without extension", "net", {100, 100000, 66666}, beyondLimits(100, 100000)},
                    FileForm{"json in the middle of the name", "net.json.nwk", {10, 442, 294}, beyondLimits(10, 442)},
                    FileForm{"at the limits", "net.nwk", {24, 150, 149}, ""},
                    FileForm{"json within the limits", "net.json", {3, 21, 15}, ""},
                    FileForm{"json beyond them", "net.json", {100, 100000, 66666}, ""}),
    NamedBySentence{});
// clang-format on

// A data text of rows lines, each a Y and then variables X values.
std::string dataText(int rows, int variables) {
    // Plain arithmetic in place of random numbers, so the text is the same on every run. With two
    // variables the first line is "1.010000 48.500000 82.000000". The term i * 0.01 keeps each Y
    // above 0, so the error of the checking rows can be measured.
    std::string text;
    for (int i = 1; i <= rows; ++i) {
        text += std::to_string(i % 7 + i * 0.01);
        for (int v = 1; v <= variables; ++v) text += " " + std::to_string((i * 37 + v * v * 11) % 101 + v * 0.5);
        text += "\r\n";
    }
    return text;
}

TEST(BuildCommand, DataBeyondANetworkFileIsRefusedBeforeTheBuildUnlessSavedAsJson) {
    // Each case passes one limit only: 151 rows with 2 variables, then 25 variables with 8 rows. A
    // check that looked at just one of the two counts would fail one of the cases.
    const struct { int rows, variables; } cases[] = {{151, 2}, {8, 25}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string data = dataText(c.rows, c.variables);
        const CliResult refused = runCli({"build", "-", "-o", dir.file("net.nwk"), "--max-layers", "1"}, data);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "morvale: " + dir.file("net.nwk") + ": " + beyondLimits(c.variables, c.rows) + "\n");
        EXPECT_EQ(refused.out, "");  // not a layer built
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        // The same data under a JSON name must build, which shows that the refusal was about the
        // form of the file and not about the data.
        const CliResult saved = runCli({"build", "-", "-o", dir.file("net.json"), "--max-layers", "1", "-q"}, data);
        EXPECT_EQ(saved.status, 0) << saved.err;
        EXPECT_NE(dir.read("net.json").find("\"observationCount\": " + std::to_string(c.rows)), std::string::npos);
    }
}

// 24 X variables and 150 rows: the most a network file holds.
TEST(BuildCommand, DataAtTheLimitsIsSavedAsANetworkFile) {
    TempDir dir;
    const CliResult r = runCli({"build", "-", "-o", dir.file("net.nwk"), "-q", "--max-layers", "1"}, dataText(150, 24));
    ASSERT_EQ(r.status, 0) << r.err;
    const NetworkReading file = loadNetwork(dir.file("net.nwk"));
    ASSERT_TRUE(file.ok()) << file.reason;
    // 150 rows without --training split into 100 and 50. Reading the file back shows that the
    // limits themselves are still allowed and that the counts survive.
    EXPECT_EQ(file.network.counts, (NetworkCounts{24, 150, 100}));
}

// On standard output the network goes alone, in the form --format asks for,
// and reads back from standard input.
TEST(BuildCommand, ANetworkOnStandardOutputReadsBack) {
    TempDir dir;
    // The first case asks for no form at all, and its output has to equal net.nwk: a network file
    // is the default on standard output. The second gives the form to a name that has no
    // extension.
    const struct {
        std::vector<std::string> format;
        const char* file;
    } cases[] = {{{}, "net.nwk"}, {{"--format", "nwk"}, "net"}, {{"--format", "json"}, "net.json"}};
    for (const auto& c : cases) {
        // -o stands last on purpose: its value is pushed next, and the --format options go after
        // that value.
        std::vector<std::string> arguments{"build", fixture("stackls.dat"), "--training", "15", "-o"};
        std::vector<std::string> toOut = arguments, toFile = arguments;
        toOut.push_back("-");
        toFile.push_back(dir.file(c.file));
        for (auto* call : {&toOut, &toFile}) call->insert(call->end(), c.format.begin(), c.format.end());
        const CliResult out = runCli(toOut);
        ASSERT_EQ(out.status, 0) << out.err;
        // The network takes standard output for itself, so the summary goes to standard error;
        // mixed into the network it would spoil it for a reader.
        EXPECT_EQ(out.err, stacklsSummary);
        ASSERT_EQ(runCli(toFile).status, 0) << c.file;
        EXPECT_EQ(out.out, dir.read(c.file)) << c.file;
        // The network is piped in as "-" while the data comes from a file, and the predictions
        // must match those made from the saved file.
        const CliResult predicted = runCli({"predict", "-", fixture("stackls.dat")}, out.out);
        EXPECT_EQ(predicted.status, 0) << predicted.err;
        EXPECT_EQ(predicted.out, runCli({"predict", dir.file(c.file), fixture("stackls.dat")}).out);
    }
}

// Beyond the network file's limits the name or --format must ask for JSON.
TEST(BuildCommand, JsonToStandardOutputHoldsAnySize) {
    // 151 rows are one more than a network file holds. Without --format the name "-" means a
    // network file and the build is refused; the same build with --format json goes through.
    const std::string data = dataText(151, 2);
    const CliResult refused = runCli({"build", "-", "-o", "-", "--max-layers", "1"}, data);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "morvale: -: " + beyondLimits(2, 151) + "\n");
    EXPECT_EQ(refused.out, "");
    const CliResult saved = runCli({"build", "-", "-o", "-", "--format", "json", "--max-layers", "1", "-q"}, data);
    EXPECT_EQ(saved.status, 0) << saved.err;
    // With -q the summary is dropped from standard error too, where it would go in this case.
    EXPECT_EQ(saved.err, "");
    EXPECT_NE(saved.out.find("\"observationCount\": 151"), std::string::npos);
}

// Unlike Refusal, err leaves out usageHint, which the test adds, because each of these cases ends
// with status 2.
struct OutputRefusal {
    const char* name;
    std::vector<std::string> output;  // after "build DATA"
    std::string err;
};

class BuildOutputRefuses : public testing::TestWithParam<OutputRefusal> {};

TEST_P(BuildOutputRefuses, BeforeTheBuild) {
    const OutputRefusal& c = GetParam();
    TempDir dir;
    std::vector<std::string> arguments{"build", fixture("stackls.dat")};
    // NET stands for a path in the temporary directory, known only when the test runs. Other names
    // stay as written, since the messages quote them.
    for (const std::string& argument : c.output) arguments.push_back(argument == "NET" ? dir.file("net") : argument);
    const CliResult r = runCli(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err + usageHint);
    EXPECT_EQ(r.out, "");
    // These conflicts can be seen from the arguments alone, so nothing may be built, told or
    // written first.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormAndPlace, BuildOutputRefuses,
    testing::Values(
        OutputRefusal{"json asked of a nwk name", {"-o", "net.nwk", "--format", "json"},
                      "morvale: --format: json, but the name net.nwk asks for nwk\n"},
        OutputRefusal{"nwk asked of a json name", {"-o", "net.json", "--format", "nwk"},
                      "morvale: --format: nwk, but the name net.json asks for json\n"},
        OutputRefusal{"an unknown form", {"-o", "NET", "--format", "xml"},
                      "morvale: --format: \"xml\" is not one of nwk, json\n"},
        OutputRefusal{"the listing and the network both on standard output", {"-o", "-", "--listing", "-"},
                      "morvale: --listing: standard output already takes the network (-o -)\n"}),
    NamedBySentence{});
// clang-format on

// A terminal shows text: a network file is refused there, JSON is not.
TEST(BuildCommand, NoNetworkFileToATerminal) {
    for (const bool json : {false, true}) {
        // argv is made by hand, with the program's name first as main receives it, because
        // runCommandLine takes the streams together with flags, and through those the test can
        // pretend to be a terminal.
        std::vector<const char*> argv{"morvale", "build", "-", "-o", "-", "-q"};
        if (json) argv.insert(argv.end(), {"--format", "json"});
        std::istringstream in(readGolden("trees.dat"));
        std::ostringstream out, err;
        const int status = runCommandLine(static_cast<int>(argv.size()), argv.data(), {in, out, err, false, true});
        EXPECT_EQ(status, json ? 0 : 2) << err.str();
        EXPECT_EQ(err.str(),
                  json ? ""
                       : "morvale: standard output: is a terminal: a network file is binary; redirect it, or choose "
                         "--format json\n" +
                             usageHint);
        // JSON starts with a brace on its own line. In the refused run nothing of the kind may
        // reach the terminal, so the answer has to equal json in both runs.
        EXPECT_EQ(out.str().starts_with("{\n"), json);
    }
}

// A series of y[t] = 0.6 y[t-1] - 0.3 y[t-2] + 1 + noise, one value a line.
std::string autoregression(int count, unsigned seed) {
    // The seed picks the noise, so the same seed gives the same series again and another seed an
    // independent one. Without noise the series would begin 1, 1.6, 1.66.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.1);
    std::string text;
    double y1 = 0, y2 = 0;
    for (int t = 0; t < count; ++t) {
        const double y = 0.6 * y1 - 0.3 * y2 + 1 + noise(random);
        // The digits must be enough to read the same double back, because a forecast made from
        // this text is later compared digit for digit.
        text += exactNumber(y) + "\n";
        // The order matters: y2 takes the old y1 before y1 receives the new value. The other way
        // round both would hold y.
        y2 = y1, y1 = y;
    }
    return text;
}

// Past values as the X variables, a file of test rows measured apart, and
// the layer limit said when it alone ended the build.
TEST(BuildCommand, ASeriesWithLagsATestFileAndTheLayerLimit) {
    // The network learns from seed 1 and is tested on seed 2, so the test rows follow the same law
    // without repeating the training series.
    TempDir dir;
    dir.write("test.dat", autoregression(50, 2));
    const CliResult r = runCli({"build", "-", "-o", dir.file("net.json"), "--lags", "2", "--node", "linear",
                                "--max-layers", "1", "--test", dir.file("test.dat")},
                               autoregression(300, 1));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("The error was still falling when the layer limit ended the build (--max-layers).\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\ntest           48 "), std::string::npos) << r.out;  // 50 values, 2 lags
    const NetworkReading read = loadNetwork(dir.file("net.json"));
    ASSERT_TRUE(read.ok()) << read.reason;
    const NetworkNode& root = *read.network.root;
    // The data has one column, so the two X variables are the two lags.
    EXPECT_EQ(read.network.counts.variableCount, 2);
    // b belongs to the value one step back and c to the value two steps back, so they should come
    // near the 0.6 and -0.3 that made the series. The margin of 0.1 allows for the noise.
    EXPECT_NEAR(root.b, 0.6, 0.1);
    EXPECT_NEAR(root.c, -0.3, 0.1);

    // Two steps past the test series' end, the second from the first.
    std::vector<double> series;
    // Seed 2 again makes the same 50 values that test.dat holds.
    std::istringstream values(autoregression(50, 2));
    for (double value = 0; values >> value;) series.push_back(value);
    // The last value of the series is series[49], and the newest goes first as the polynomial's
    // first input. The first step uses series[49] and series[48]; the second uses the forecast
    // just made and series[49], as no observed value exists there.
    const double first = nodePolynomial(root, series[49], series[48]);
    const double second = nodePolynomial(root, first, series[49]);
    const CliResult forecast = runCli({"predict", dir.file("net.json"), dir.file("test.dat"), "--horizon", "2"});
    ASSERT_EQ(forecast.status, 0) << forecast.err;
    // The texts must agree to the last digit, so predict has to compute each step with the same
    // polynomial and feed back the unrounded forecast.
    EXPECT_EQ(forecast.out, exactNumber(first) + "\n" + exactNumber(second) + "\n");
}

// The criterion, its folds and seed reach the subset search, and each line
// names the criterion; the network saved computes the best model.
TEST(BuildCommand, SubsetsScoredByEachCriterion) {
    // The same file and the same 15 training rows as in the command below, loaded directly so that
    // the search can be run a second time without the command line.
    DataSet data;
    loadFixtureData(data, "stackls.dat", 15);
    for (const Criterion criterion : {Criterion::symmetric, Criterion::press, Criterion::kfold}) {
        const std::string name(criterionName(criterion));
        SCOPED_TRACE(name);
        TempDir dir;
        // 4 folds and seed 9 are given for each criterion, and the direct search gets the same
        // values. An option lost on its way to the search could show as another model or another
        // error.
        const CliResult r = runCli({"build", fixture("stackls.dat"), "-o", dir.file("net.json"), "--training", "15",
                                    "--algorithm", "subsets", "--criterion", name, "--folds", "4", "--seed", "9"});
        ASSERT_EQ(r.status, 0) << r.err;
        const SubsetSearch search = searchSubsets(data, 20, {NodeForm::quadratic, criterion, 4, 9});
        // The expected lines are made from the direct search and not from fixed text, so this test
        // checks that options and results pass through correctly, not the numbers themselves.
        std::string expected;
        for (const LinearModel& model : search.bestOfSize) {
            expected += "Best of " + std::to_string(model.variables.size()) +
                        (model.variables.size() == 1 ? " variable:" : " variables:");
            for (int v : model.variables) expected += " X" + std::to_string(v);
            expected += ", " + name + " error " + realToText(model.error, 0, 7) + "\n";
        }
        // Three variables have 2 * 2 * 2 - 1 = 7 subsets that are not empty, and each is fitted
        // once.
        EXPECT_TRUE(r.out.starts_with(expected + "7 models fitted\n")) << r.out;
        const NetworkReading read = loadNetwork(dir.file("net.json"));
        ASSERT_TRUE(read.ok()) << read.reason;
        // Rows are numbered from 1, in x and y alike.
        for (int row = 1; row <= data.observationCount; ++row) {
            // The network reaches the model's value through its nodes, and so with other roundings
            // than the plain sum. The margin therefore grows with Y: a Y of 10 allows a difference
            // of 1e-8.
            EXPECT_NEAR(recursiveEvaluate(*read.network.root, data.x[row]),
                        evaluateLinearModel(search.best, data.x[row]), 1e-9 * std::abs(data.y[row]));
        }
    }
}

// summary measures a network on a data file as build does after it builds.
TEST(SummaryCommand, TheFitOfTheBuildAsTextAndJson) {
    TempDir dir;
    // The build is quiet because its printed fit is already known from stacklsSummary; just the
    // saved network is needed.
    ASSERT_EQ(runCli({"build", fixture("stackls.dat"), "-o", dir.file("net.json"), "--training", "15", "-q"}).status,
              0);
    const CliResult text = runCli({"summary", dir.file("net.json"), fixture("stackls.dat")});
    ASSERT_EQ(text.status, 0) << text.err;
    // The expected table is cut from the build's own summary, from the heading "set " to the end.
    // summary has only the network and the data, so it must find the split after 15 rows from what
    // the network saved.
    EXPECT_EQ(fitTableOf(text.out), "rows: the build's own, split as in the build (the first 15 train)\n" +
                                        stacklsSummary.substr(stacklsSummary.find("set ")));
    const CliResult json = runCli({"summary", dir.file("net.json"), fixture("stackls.dat"), "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // 21 rows less the 15 that train leave 6.
    EXPECT_NE(json.out.find("\"checking\": {\n    \"rows\": 6,"), std::string::npos) << json.out;
    // Just the leading digits are looked for, as JSON need not stop at the seven digits of the
    // text.
    EXPECT_NE(json.out.find("\"relative_error\": 0.12403"), std::string::npos) << json.out;
}

// The summary build prints, as one JSON object: each layer's line, and the fit that summary measures.
TEST(BuildCommand, SummaryInJsonHoldsTheLayersAndTheFit) {
    TempDir dir;
    // Both builds start from one list of arguments, so the format of the summary is the only
    // difference between them.
    const std::vector<std::string> build{"build", fixture("stackls.dat"), "-o", dir.file("net.json"), "--training",
                                         "15"};
    const CliResult text = runCli(build);
    std::vector<std::string> asJson = build;
    asJson.insert(asJson.end(), {"--summary-format", "json"});
    const CliResult json = runCli(asJson);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto document = nlohmann::json::parse(json.out);
    const CliResult summary = runCli({"summary", dir.file("net.json"), fixture("stackls.dat"), "--format", "json"});
    auto fit = nlohmann::json::parse(summary.out);
    // summary reports "inputs" beside the fit and build does not, so it is taken out before the
    // two are compared.
    fit.erase("inputs");
    EXPECT_EQ(document["fit"], fit);
    // The list covers the layers built, not just those kept: this build makes 2 and keeps 1, and
    // the dropped one is still listed with its error.
    ASSERT_EQ(document["layers"].size(), document["layers_built"].get<std::size_t>());
    for (const auto& layer : document["layers"]) {
        // The JSON number is put through the same seven-digit form as the text, giving "Layer 1:
        // minimum error 0.1240319" for the first layer, which must appear in the other run's
        // output.
        const std::string line = "Layer " + std::to_string(layer["layer"].get<int>()) + ": minimum error " +
                                 realToText(layer["minimum_error"].get<double>(), 0, 7);
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
    }
    // The text stops before a plural ending, so it fits "1 layer" as well as "2 layers".
    EXPECT_NE(text.out.find("The network has " + std::to_string(document["layers_kept"].get<int>()) + " layer"),
              std::string::npos);
}

// A subset search's summary counts as built the layers of the network it
// makes, all of them kept, and names each size's best variables.
TEST(BuildCommand, SubsetSummaryInJsonCountsTheLayersItKept) {
    // An ordinary build can drop its last layer. The network of a subset search is made from a
    // model already chosen, so there is no worse layer to drop and both counts must agree.
    TempDir dir;
    const CliResult json = runCli({"build", fixture("stackls.dat"), "-o", dir.file("net.json"), "--training", "15",
                                   "--algorithm", "subsets", "--summary-format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto document = nlohmann::json::parse(json.out);
    // At least one layer has to be there; otherwise two counts of 0 would satisfy the next check.
    EXPECT_GE(document["layers_kept"].get<int>(), 1);
    EXPECT_EQ(document["layers_built"], document["layers_kept"]);
    EXPECT_EQ(document["subsets"]["models_fitted"], 7);
    EXPECT_FALSE(document["subsets"]["best_of_size"].empty());
}

}  // namespace
}  // namespace morvale::test
