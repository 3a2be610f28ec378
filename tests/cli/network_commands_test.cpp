/*
 * Runs the commands that take a saved network and compares their output, messages and exit status
 * with values worked out in the tests. The fixture builds a network through the command line and
 * loads it back, so that predictions can be checked against the evaluator called directly. Wider
 * or deeper networks are not fitted: their nodes are made by hand and written as JSON, which
 * allows large counts and depths without any data to fit. The closing tests turn to files that
 * hold no network, wrong command lines and help.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/cli_run.h"
#include "cli/table_output.h"
#include "netfile/network_json.h"
#include "netfile/network_store.h"
#include "network/evaluator.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

// stackls.dat built with 15 training rows, saved as JSON in a scratch folder.
class NetworkCommands : public testing::Test {
protected:
    void SetUp() override {
        const CliResult built = runCli({"build", fixture("stackls.dat"), "-o", net, "--training", "15", "-q"});
        ASSERT_EQ(built.status, 0) << built.err;
        // Loading the file the command saved gives the tests the same network in memory, so saving
        // and loading are covered along with the command under test.
        NetworkReading reading = loadNetwork(net);
        ASSERT_TRUE(reading.ok()) << reading.reason;
        stored = std::move(reading.network);
    }
    TempDir dir;
    // Depends on dir, which must stay declared above it.
    const std::string net = dir.file("stackls.json");
    StoredNetwork stored;
};

// Binary mode keeps line ends as they are, which comparisons byte for byte need. A file that
// cannot be opened gives an empty string and no error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST_F(NetworkCommands, PredictGivesTheNetworksOutputForEveryRow) {
    // Expected texts are built by evaluating the rows here and formatting them with exactNumber,
    // so the command has to agree to the last digit. Rows of the CSV form are numbered from 1.
    NodeEvaluator evaluator(*stored.root);
    std::string expected, expectedCsv = "observation,computed\r\n", xOnly;
    std::istringstream lines(fileText(fixture("stackls.dat")));
    int row = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream values(line);
        double y;
        values >> y;
        // Variables are numbered from 1 as in the network, so slot 0 stays zero and is not filled
        // from the line.
        InputRow x{};
        for (int v = 1; v <= 3; ++v) values >> x[static_cast<std::size_t>(v)];
        const std::string computed = exactNumber(evaluator.evaluate(x));
        expected += computed + "\n";
        expectedCsv += std::to_string(++row) + "," + computed + "\r\n";
        // Cuts the line after its first space, which removes Y: "5 1 2 3" becomes "1 2 3". This
        // relies on lines that start with Y and not with a space.
        xOnly += line.substr(line.find(' ') + 1) + "\n";
    }
    EXPECT_EQ(runCli({"predict", net, fixture("stackls.dat")}).out, expected);
    EXPECT_EQ(runCli({"predict", net, fixture("stackls.dat"), "--format", "csv"}).out, expectedCsv);
    // Without a data argument the rows come from standard input, and "-" in the next check asks
    // for the same thing by name.
    EXPECT_EQ(runCli({"predict", net, "--x-only"}, xOnly).out, expected);
    EXPECT_EQ(runCli({"predict", net, "-", "--x-only"}, xOnly).out, expected);
}

TEST_F(NetworkCommands, PredictRefusesADataFileOfAnotherWidth) {
    const CliResult r = runCli({"predict", net, fixture("trees.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvale: " + fixture("trees.dat") + ": has 2 X variables, the network " + net + " has 3\n");
    EXPECT_EQ(r.out, "");
    const CliResult xOnly = runCli({"predict", net, "--x-only"}, "1 2\n");
    EXPECT_EQ(
        xOnly.err,
        "morvale: standard input: fewer X variables were found than were specified: only 2 X variables on a line\n");
}

TEST_F(NetworkCommands, PredictRefusesAMissingYUnlessTheLinesHoldXOnly) {
    const std::string xValues = "1 11 101\n2 12 102\n";
    const CliResult withY = runCli({"predict", net, "--columns", "1:3", "--y", "4"}, xValues);
    EXPECT_EQ(withY.status, 1);
    EXPECT_EQ(withY.err, "morvale: standard input: line 1: no Y value was found in column 4\n");
    EXPECT_EQ(withY.out, "");
    const CliResult xOnly = runCli({"predict", net, "--x-only"}, xValues);
    EXPECT_EQ(xOnly.status, 0) << xOnly.err;
    // The Y values 0 and 0 are made up; the equal output shows that Y has no part in the
    // prediction.
    EXPECT_EQ(xOnly.out, runCli({"predict", net}, "0 1 11 101\n0 2 12 102\n").out);
}

TEST_F(NetworkCommands, ExportWritesEachFormToStandardOutputOrAFile) {
    for (const char* form : {"c", "python", "formula", "json"}) {
        const CliResult plain = runCli({"export", net, "--to", form});
        EXPECT_EQ(plain.status, 0) << form << plain.err;
        EXPECT_FALSE(plain.out.empty());
        // With -o the text goes to the file and standard output stays empty. The forms write to
        // the same "out" in turn.
        const CliResult expanded = runCli({"export", net, "--to", form, "--expand", "-o", dir.file("out")});
        EXPECT_EQ(expanded.status, 0) << form << expanded.err;
        EXPECT_EQ(expanded.out, "");
        EXPECT_FALSE(dir.read("out").empty());
    }
    // Exporting as JSON gives back the saved file byte for byte, so a load followed by a save
    // loses nothing.
    EXPECT_EQ(runCli({"export", net, "--to", "json"}).out, fileText(net));
}

// Levels of two nodes on four variables, each node on both nodes of the level
// below; the last level's second node is left out.
const NetworkNode* twoNodeLevels(NodePool& pool, int levels) {
    // The first level pairs X1 with X2 and X3 with X4, so four variables are in play from the
    // second level on. All six coefficients are 1, which leaves no term of a node at zero.
    NetworkNode first;
    first.a = first.b = first.c = first.d = first.e = first.f = 1;
    first.leftVariable = 1;
    first.rightVariable = 2;
    const NetworkNode* left = pool.create(first);
    first.leftVariable = 3;
    first.rightVariable = 4;
    const NetworkNode* right = pool.create(first);
    for (int level = 2; level <= levels; ++level) {
        NetworkNode next = first;
        next.kind = NodeKind::twoNodes;
        next.level = static_cast<std::int16_t>(level);
        next.left = left;
        next.right = right;
        const NetworkNode* made = pool.create(next);
        // Sets the second node of the level apart from the first; both have the same two nodes
        // below them.
        next.b = 2;
        right = pool.create(next);
        left = made;
    }
    return left;
}

// The counts are 4 variables, 10 observations and 7 training rows, in that order. The 4 must cover
// X4, the highest variable twoNodeLevels uses.
void writeJson(const TempDir& dir, const std::string& name, const NetworkNode& root) {
    std::ostringstream text;
    writeNetworkJson(text, root, {4, 10, 7});
    dir.write(name, text.str());
}

TEST(ExportCommand, RefusesAnExpansionBeyondTheTermLimit) {
    // Layers on four variables: 4845 terms at degree 16, beyond 10000 from
    // degree 32 on; on fewer variables the last expansion under the limit
    // would take far longer.
    NodePool pool;
    TempDir dir;
    // The degree doubles with the level: 2 at level 1, 16 at level 4, 32 at level 5. With 8 levels
    // the limit is passed well before the root.
    writeJson(dir, "deep.json", *twoNodeLevels(pool, 8));
    const CliResult r = runCli({"export", dir.file("deep.json"), "--to", "c", "--expand"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvale: " + dir.file("deep.json") +
                         ": cannot be multiplied out: the polynomial would have more than 10000 terms or take more "
                         "than 5000000 products of terms\n");
    EXPECT_EQ(r.out, "");
    // The network itself is in order; without --expand the same file exports.
    EXPECT_EQ(runCli({"export", dir.file("deep.json"), "--to", "c"}).status, 0);
}

struct BeyondTheMenus {
    const char* name;
    std::int32_t variableCount;
    // The first element is the command's name, as the test inserts the path of the network right
    // after it; the list must not be empty.
    std::vector<std::string> arguments;  // after the command's name and NET
    int status;
    std::string expected;  // found in standard output, or on failure in standard error
};

class CommandsOnAWideNetwork : public testing::TestWithParam<BeyondTheMenus> {};

// A network saved as JSON from a data set the menus could not read.
TEST_P(CommandsOnAWideNetwork, TakeItsCounts) {
    const BeyondTheMenus& c = GetParam();
    // With X1 = 1 and X30 = 30 the node gives 1 + 2 * 1 + 3 * 30 = 93, the value the case for x
    // only lines expects. Taking X30 also shows that the far end of the line is read.
    const NetworkNode node{.a = 1, .b = 2, .c = 3, .leftVariable = 1, .rightVariable = 30};
    std::ostringstream text;
    writeNetworkJson(text, node, {c.variableCount, 100000, 66666});
    TempDir dir;
    dir.write("wide.json", text.str());
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin() + 1, dir.file("wide.json"));
    std::string line;  // X1..X30 are 1..30
    for (int x = 1; x <= 30; ++x) line += std::to_string(x) + " ";
    const CliResult r = runCli(arguments, line + "\n");
    EXPECT_EQ(r.status, c.status) << r.err;
    // Refusals are looked for in standard error and results in standard output, so a message sent
    // to the wrong stream fails the case.
    const std::string& shown = c.status == 0 ? r.out : r.err;
    EXPECT_NE(shown.find(c.expected), std::string::npos) << shown;
}

// The observation count of 100000 and the training count of 66666 do not fit 16 bits, nor does
// 40000 as a signed number. In the C form X40000 is x[39999], as arrays there start at 0. Drawings
// are tried on both sides of their limit, 58 and 59 variables. Columns 2 to 30 make 30 - 2 + 1 =
// 29 variables. The largest int is tried on x only lines, where the count itself must be refused.
INSTANTIATE_TEST_SUITE_P(
    CountsOfAnySize, CommandsOnAWideNetwork,
    testing::Values(
        BeyondTheMenus{"json keeps the counts",
                       30,
                       {"export", "--to", "json"},
                       0,
                       "\"variableCount\": 30,\n  \"observationCount\": 100000,\n  \"trainingCount\": 66666,"},
        BeyondTheMenus{
            "c names every input", 40000, {"export", "--to", "c"}, 0, "inputs X1..X40000 in x[0]..x[39999]."},
        BeyondTheMenus{"the polynomial keeps the count",
                       40000,
                       {"export", "--to", "json", "--expand"},
                       0,
                       "\"variableCount\": 40000,"},
        BeyondTheMenus{"the listing", 30, {"functions"}, 0, " Y = A + B*X[1] + C*X[30] + "},
        BeyondTheMenus{"the listing of every path", 30, {"functions", "--per-path"}, 0, "n3 = The X variable  X[30]"},
        BeyondTheMenus{"predict on x only lines", 30, {"predict", "--x-only"}, 0, "93\n"},
        BeyondTheMenus{"predict on lines of another width",
                       30,
                       {"predict", "-", "--columns", "2:30"},
                       1,
                       "standard input: has 29 X variables, the network "},
        BeyondTheMenus{
            "a drawing of as many variables as their numbers leave room for", 58, {"draw", "-o", "-"}, 0, "\x89PNG"},
        BeyondTheMenus{"a drawing of one more",
                       59,
                       {"draw", "-o", "-"},
                       1,
                       "cannot be drawn: the labels of its 59 X variables would run into each other in the picture\n"},
        BeyondTheMenus{"a drawing of 100 variables",
                       100,
                       {"draw", "-o", "-"},
                       1,
                       "cannot be drawn: the labels of its 100 X variables would run into each other in the picture\n"},
        BeyondTheMenus{"a drawing of 300 variables",
                       300,
                       {"draw", "-o", "-"},
                       1,
                       "cannot be drawn: the labels of its 300 X variables would run into each other in the picture\n"},
        BeyondTheMenus{"x only lines longer than a data line",
                       2147483647,
                       {"predict", "--x-only"},
                       1,
                       ": has 2147483647 X variables, more than a data line can give ("}),
    NamedBySentence{});

// The training set of a network built on many observations marks off the checking set of the data.
TEST(CompareCommand, TakesTheNetworksTrainingSetBeyondSixteenBits) {
    // A training count of 32800 is just above 32767, the largest signed 16-bit number, and would
    // turn into -32736 if it were cut to that size.
    const NetworkNode node{.a = 1, .leftVariable = 1, .rightVariable = 2};
    std::ostringstream text;
    writeNetworkJson(text, node, {2, 33000, 32800});
    TempDir dir;
    dir.write("net.json", text.str());
    std::string data;
    for (int i = 1; i <= 33000; ++i) data += "1 2 3\n";
    const CliResult r = runCli({"compare", dir.file("net.json"), "-", "--set", "checking", "--format", "csv"}, data);
    EXPECT_EQ(r.status, 0) << r.err;
    // The heading plus 33000 - 32800 = 200 checking rows. The next check looks for 32801 at the
    // start of a line, the first row after the training set.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1 + 200);
    EXPECT_NE(r.out.find("\r\n32801,"), std::string::npos) << r.out.substr(0, 200);
}

// 40 levels: 2^39 paths to a node of the first level, but 79 distinct nodes.
TEST(FunctionsCommand, ListsEachNodeOnceAndRefusesTheListingOfEveryPathBeyondItsLimit) {
    NodePool pool;
    TempDir dir;
    // Two nodes on each of 39 levels and the single root make 79. Visiting nodes by path instead
    // of once each would not finish in reasonable time.
    writeJson(dir, "shared.json", *twoNodeLevels(pool, 40));
    const CliResult once = runCli({"functions", dir.file("shared.json")});
    EXPECT_EQ(once.status, 0) << once.err;
    EXPECT_NE(once.out.find("                  NODE 79\n"), std::string::npos);
    EXPECT_EQ(once.out.find("                  NODE 80\r\n"), std::string::npos);
    const CliResult paths = runCli({"functions", dir.file("shared.json"), "--per-path"});
    EXPECT_EQ(paths.status, 1);
    EXPECT_EQ(paths.err, "morvale: " + dir.file("shared.json") +
                             ": the listing of every path would have more than 1000000 lines; without --per-path "
                             "each node is listed once\n");
    // The limit has to be noticed before the first line is printed, so that no part of a listing
    // is left on standard output.
    EXPECT_EQ(paths.out, "");
}

TEST(NetworkInput, BadNetworksAreNamedWithTheReason) {
    TempDir dir;
    dir.write("broken.json", "{\"format\": \"morvale network\"}");
    dir.write("text.nwk", "hello");
    dir.write("list.json", "[{}]");
    // The length is given because the text has NUL bytes, at which a plain literal would be cut.
    // It is "{}" in UTF-16 behind its byte order mark: 2 + 2 + 2 bytes.
    dir.write("wide.json", std::string("\xFF\xFE{\0}\0", 6));
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.file("broken.json"), "not a valid JSON network: version: \"version\" is missing"},
        {dir.file("text.nwk"), "not a valid network file: record 1: the file is shorter than a header (5 of 42 bytes)"},
        {dir.file("list.json"), "not a valid JSON network: the document: must be an object"},
        {dir.file("wide.json"), "not a valid JSON network: the text is UTF-16 or UTF-32; a JSON network must be UTF-8"},
        {dir.file("missing.json"), "cannot open: No such file or directory"},
        {dir.path().string(), "is a directory"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"export", "predict"}) {
            const CliResult r = runCli({command, c.path, "--to", "c"});
            const CliResult p = runCli({"predict", c.path}, "1 2 3\n");
            // The result checked is r for export and p for predict, whose run has a data line on
            // standard input. Both commands must word the reason alike.
            EXPECT_EQ(std::string(command) == "export" ? r.err : p.err, "morvale: " + c.path + ": " + c.reason + "\n");
        }
    }
}

TEST(CommandLine, UsageErrorsGiveStatusTwoAndAHint) {
    // No x.dat or n.json is written for these cases, so a mistake in the arguments has to be
    // reported ahead of a file that cannot be opened.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{}, "morvale: A subcommand is required\n" + usageHint},
        {{"frob", "x"}, "morvale: frob: no such command\n" + usageHint},
        {{"build"}, "morvale: DATA is required\n" + usageHint},
        {{"build", "x.dat"}, "morvale: --output is required\n" + usageHint},
        {{"export", "n.json"}, "morvale: --to is required\n" + usageHint},
        {{"export", "n.json", "--to", "java"},
         "morvale: --to: \"java\" is not one of c, python, formula, json\n" + usageHint},
        {{"predict", "n.json", "--format", "xml"}, "morvale: --format: \"xml\" is not one of text, csv\n" + usageHint},
        {{"build", "x.dat", "-o", "n.json", "--frob"},
         "morvale: The following argument was not expected: --frob\n" + usageHint},
    };
    for (const auto& c : cases) {
        const CliResult r = runCli(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, HelpOnEveryCommandAndTheVersion) {
    const CliResult version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "morvale 1.0.0\n");
    const CliResult help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"build", "compare", "predict", "functions", "export", "chart", "draw"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
        // Help asked for after a command is a success: it goes to standard output with status 0,
        // although required arguments such as DATA are absent.
        const CliResult own = runCli({command, "--help"});
        EXPECT_EQ(own.status, 0);
        EXPECT_NE(own.out.find(std::string("Usage: morvale ") + command), std::string::npos) << own.out;
        EXPECT_EQ(own.err, "");
    }
}

}  // namespace
}  // namespace morvale::test
