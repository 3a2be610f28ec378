// Files and options chosen to do harm: an output onto an input, a device, a
// cell of control characters, a header of a million names, lags deeper than
// the series. Each is refused with a message that names the real cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

// Rows of a series "y x": 200 of them unless told.
std::string seriesText(int rows = 200, int columns = 2) {
    // A value depends only on its row and column, so a test can call this again to check that a
    // file still holds what SetUp wrote. Row 1 of two columns is "3 5": (1 * 3) % 17 + 0 and (1 *
    // 4) % 17 + 1.
    std::string text;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < columns; ++c)
            text += std::to_string((r * (c + 3)) % 17 + c) + (c + 1 < columns ? " " : "\n");
    }
    return text;
}

class HostileFiles : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"d.dat", "c.dat", "t.dat"}) dir.write(name, seriesText());
        // The target is relative and is looked up from the link's own directory, which makes
        // c-link.dat a second name for c.dat.
        fs::create_symlink("c.dat", dir.file("c-link.dat"));
    }
    // Turns bare file names into paths in the scratch directory. A name is told by its dot:
    // "c.dat" is changed, while "build", "194" and "/dev/zero" have none and pass through. A lone
    // "." is kept because one case needs it as a directory. File names in the case tables must
    // therefore have a dot, and decimal numbers stay out of them.
    std::vector<std::string> files(std::vector<std::string> arguments) const {
        for (std::string& argument : arguments) {
            if (argument.find('.') != std::string::npos && argument != "." && !argument.starts_with("-"))
                argument = dir.file(argument);
        }
        return arguments;
    }
    TempDir dir;
};

struct ClashCase {
    std::vector<std::string> arguments;  // file names relative to the test's directory
    std::string named;                   // the file the message names
    std::string reason;
};

// Every input stays as it was and nothing is written.
TEST_F(HostileFiles, AnOutputOntoAnInputOrAnotherOutputIsRefusedFirst) {
    // A clash has to be found by file and not by spelling, as c-link.dat and c.dat are one file
    // whichever of them is the input. x.json does not exist yet, so outputs must be matched
    // without a file to compare. In the last case c.dat is no input, which leaves the two outputs
    // as the clash.
    const std::vector<ClashCase> cases = {
        {{"build", "d.dat", "--check", "c.dat", "-o", "c.dat"}, "c.dat", "is also an input file"},
        {{"build", "d.dat", "--test", "t.dat", "-o", "t.dat"}, "t.dat", "is also an input file"},
        {{"build", "d.dat", "--check", "c.dat", "-o", "c-link.dat"}, "c-link.dat", "is also an input file"},
        {{"build", "d.dat", "--check", "c-link.dat", "-o", "n.json", "--listing", "c.dat"},
         "c.dat",
         "is also an input file"},
        {{"build", "d.dat", "-o", "n.json", "--listing", "d.dat"}, "d.dat", "is also an input file"},
        {{"build", "d.dat", "-o", "x.json", "--listing", "x.json"}, "x.json", "is named for two outputs"},
        {{"build", "d.dat", "-o", "c.dat", "--listing", "c-link.dat"}, "c-link.dat", "is named for two outputs"},
    };
    for (const ClashCase& c : cases) {
        const std::vector<std::string> arguments = files(c.arguments);
        SCOPED_TRACE(c.arguments.back());
        // Names alone show a file added or removed but not one overwritten, hence the reading of
        // contents further down.
        const std::vector<std::string> before = namesIn(dir.path());
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, 2);
        // Only the first line is compared, since a usage hint may follow it. Without a line break
        // find gives npos, and substr then returns the whole text.
        EXPECT_EQ(
            r.err.substr(0, r.err.find('\n')),
            "morvale: " + dir.file(c.named) + ": " + c.reason +
                (c.reason.starts_with("is also") ? ": name another file for the output" : ": give each its own file"));
        EXPECT_EQ(namesIn(dir.path()), before);
        for (const char* name : {"d.dat", "c.dat", "t.dat"}) EXPECT_EQ(dir.read(name), seriesText()) << name;
    }
}

// The output is written through the link: the link stays a link and made.json appears beside it.
// Replacing the link by a plain file would fail the is_symlink check.
TEST_F(HostileFiles, ADanglingLinkHasItsTargetWritten) {
    fs::create_symlink("made.json", dir.file("out.json"));
    const CliResult r = runCli({"build", fixture("trees.dat"), "-o", dir.file("out.json"), "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.file("out.json")));
    EXPECT_TRUE(fs::is_regular_file(dir.file("made.json")));
}

struct RefusalCase {
    std::vector<std::string> arguments;
    int status;
    std::string message;  // standard error's first line
};

TEST_F(HostileFiles, RefusalsNameTheRealCause) {
    dir.write("wide.dat", seriesText(20, 6));
    dir.write("short.dat", seriesText(200, 6));
    // Lags of 194 leave 200 - 194 = 6 rows, one short of the 7 needed, and 1000 lags on 200 rows
    // must be reported as 0 rows, not as a negative count. The -q case shows that the quiet option
    // does not silence a refusal. Status 2 goes with outputs and lags, status 1 with input files.
    const std::vector<RefusalCase> cases = {
        {{"build", "d.dat", "-o", "n.json", "--listing", "."},
         2,
         "morvale: .: is a directory: name a file for the output"},
        {{"build", "d.dat", "-o", "n.json", "--check", "/dev/zero"},
         1,
         "morvale: /dev/zero: is a device, not a file: give a file, or - for standard input"},
        {{"build", "d.dat", "-o", "n.json", "--lags", "194"},
         2,
         "morvale: --lags: the first 194 of the 200 rows give only past values, which leaves 6 rows; at least 7 are "
         "needed"},
        {{"build", "short.dat", "-o", "n.json", "--lags", "1000"},
         2,
         "morvale: --lags: the first 1000 of the 200 rows give only past values, which leaves 0 rows; at least 7 are "
         "needed"},
        {{"build", "d.dat", "--test", "wide.dat", "-o", "n.json"},
         1,
         "morvale: wide.dat: has 5 X variables, the data 1"},
        {{"build", "d.dat", "--test", "wide.dat", "-o", "n.json", "-q"},
         1,
         "morvale: wide.dat: has 5 X variables, the data 1"},
        {{"build", "d.dat", "-o", "n.json", "--check", "wide.dat"},
         1,
         "morvale: wide.dat: has 5 X variables, the data 1"},
    };
    for (const RefusalCase& c : cases) {
        std::vector<std::string> arguments = files(c.arguments);
        SCOPED_TRACE(c.message);
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, c.status);
        std::string expected = c.message;
        for (const char* name : {"wide.dat"}) {
            // The 8 is the length of "wide.dat", so a name added to this list must have 8
            // characters too. A message without the name is compared as it stands.
            if (const auto at = expected.find(name); at != std::string::npos) expected.replace(at, 8, dir.file(name));
        }
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), expected);
        EXPECT_FALSE(fs::exists(dir.file("n.json")));  // nothing saved before the refusal
    }
}

// A table that the lags would make larger than a build may take.
TEST_F(HostileFiles, LagsBeyondTheMemoryBoundAreRefusedWithTheFigure) {
    // The 1500 rows less the 1000 that only supply past values leave 500. Six columns at 1000 lags
    // give 6000 X variables, hence 6000 * 5999 / 2 = 17997000 pairs.
    dir.write("long.dat", seriesText(1500, 6));
    const CliResult r = runCli({"build", dir.file("long.dat"), "-o", dir.file("n.json"), "--lags", "1000"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "morvale: --lags: 500 rows of 6000 X variables (17997000 pairs) need about 3639 MiB of memory, more "
              "than the 2048 MiB a build may take");
}

// Y takes one column, which leaves 999999 X variables and 999999 * 999998 / 2 = 499998500001
// pairs, a count far beyond 32 bits.
TEST(HostileCsv, AMillionColumnsAreRefusedByTheirSizeAndListedInPart) {
    constexpr int columns = 1'000'000;
    std::string text;
    for (int c = 1; c <= columns; ++c) text += "c" + std::to_string(c) + (c < columns ? "," : "\n");
    for (int r = 0; r < 8; ++r) {
        for (int c = 1; c <= columns; ++c) text += c < columns ? "1," : "1\n";
    }
    TempDir dir;
    dir.write("wide.csv", text);
    const CliResult built = runCli({"build", dir.file("wide.csv"), "-o", dir.file("n.json"), "--y", "c1"});
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.err.find("999999 X variables (499998500001 pairs) need about"), std::string::npos) << built.err;
    // An unknown name must not bring the whole header to the terminal: 12 names are shown and the
    // other 1000000 - 12 = 999988 are only counted.
    const CliResult unknown = runCli({"build", dir.file("wide.csv"), "-o", dir.file("n.json"), "--y", "nosuch"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("\"c12\" and 999988 more"), std::string::npos);
    EXPECT_LT(unknown.err.size(), 500u) << unknown.err;
}

struct MessageCase {
    const char* what;
    std::string csv;
    std::string message;
};

// The file's bytes reach the terminal only escaped, and only so many of them.
TEST(HostileCsv, CellsAndNamesInMessagesAreEscapedAndCut) {
    // Made by count, because a string built from a literal ends at its first NUL, and "\0"
    // followed by a 3 would be read as the single escape \03.
    const std::string nul(1, '\0');
    const std::vector<MessageCase> cases = {
        {"a NUL", "y,x\n1,2" + nul + "3\n", "line 2, column \"x\": \"2\\03\" is not a number"},
        {"escape sequences", "y,x\n1,\x1b]0;owned\x07\x1b[2J\n",
         "line 2, column \"x\": \"\\x1b]0;owned\\x07\\x1b[2J\" is not a number"},
        {"a C1 control",
         "y,x\n1,\xC2\x9B"
         "31m\n",
         "line 2, column \"x\": \"\\u009b31m\" is not a number"},
        {"a 10 MB cell", "y,x\n1," + std::string(10'000'000, 'a') + "\n",
         "line 2, column \"x\": \"" + std::string(60, 'a') + "...\" (10000000 bytes) is not a number"},
        {"a name not UTF-8",
         "y,Gr\xF6\xDF"
         "e\n1,2\n",
         "line 1, column 2: the name \"Gr\\xf6\\xdfe\" is not UTF-8 text (byte 3)"},
        {"a name cut", "y," + std::string(100, 'n') + "\n1,x\n",
         "line 2, column \"" + std::string(60, 'n') + "...\" (100 bytes): \"x\" is not a number"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("data.csv", c.csv);
        const CliResult r = runCli({"build", dir.file("data.csv"), "-o", dir.file("n.json")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "morvale: " + dir.file("data.csv") + ": " + c.message + "\n");
    }
}

// The count is the largest int, so adding one to it would overflow. The node uses just X1 and X2,
// and the test asks for a refusal: status 1, the number in the message and no picture left behind.
TEST(HostileNetwork, AVariableCountOfTheLargestIntIsDrawnOrRefusedPlainly) {
    TempDir dir;
    dir.write("n.json", R"({"format": "morvale network", "version": 1, "variableCount": 2147483647,
        "observationCount": 10, "trainingCount": 7,
        "nodes": [{"level": 1, "variables": [1, 2], "coefficients": [0, 1, 1, 0, 0, 0]}]})");
    const CliResult r = runCli({"draw", dir.file("n.json"), "-o", dir.file("n.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("2147483647"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.file("n.png")));
}

// The JSON parser's own words quote what it read last: a string of the file, cut and escaped.
TEST(HostileNetwork, AJsonSyntaxErrorQuotesTheFileInPart) {
    TempDir dir;
    dir.write("n.json", "{\"format\": \"" + std::string(1'000'000, 'a') + "\xC2\x9B\x1b[2J\x01\"}");
    const CliResult r = runCli({"export", dir.file("n.json"), "--to", "c"});
    EXPECT_EQ(r.status, 1);
    // The 60 characters shown are the opening quote and 59 letters. JSON allows no raw control
    // character in a string, so the parser stops at \x1b. The size is 1 for the quote, 1000000
    // letters, 2 bytes of \xC2\x9B and 8 for <U+001B>, the parser's own form of that character.
    EXPECT_NE(r.err.find("last read: \"\\\"" + std::string(59, 'a') + "...\" (1000011 bytes)"), std::string::npos)
        << r.err;
    EXPECT_LT(r.err.size(), 400u);
}

// A name's control characters reach the terminal escaped, not as commands to it.
TEST(HostileNames, ListingsShowANamesControlCharactersEscaped) {
    TempDir dir;
    std::string csv = "y,a\x1b[31mRED,b\n";
    // Y is three times the first X in these rows, which gives the column with the escape in its
    // name good reason to enter the network.
    for (int r = 1; r <= 20; ++r)
        csv += std::to_string(3 * r) + "," + std::to_string(r) + "," + std::to_string(r % 4) + "\n";
    dir.write("data.csv", csv);
    ASSERT_EQ(runCli({"build", dir.file("data.csv"), "-o", dir.file("n.json"), "-q"}).status, 0);
    // The first list spells out its type because the loop's list is deduced from it. The functions
    // command gets no data file, so the name it prints must have been saved in the network.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"summary", dir.file("n.json"), dir.file("data.csv")},
          {"functions", dir.file("n.json")}}) {
        const CliResult r = runCli(command);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("a\\x1b[31mRED"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace morvale::test
