// The command line as other programs and scripts meet it: what it reads
// otherwise than it looks, what it writes where, and what it says when it
// cannot go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/result_text.h"
#include "cli/cli_run.h"
#include "cli/table_output.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

// Two X variables; the output is X1 + X2, or with wide enough inputs not a number at all.
std::string networkJson(const std::string& coefficients) {
    // The coefficients are pasted in as JSON text, so callers pass six numbers separated by
    // commas. The second and third weigh X1 and X2: "0, 1, 1, 0, 0, 0" turns the inputs 1 and 2
    // into 3. The training count of 7 matters to tests that split the rows into training and
    // checking sets.
    return R"({"format": "morvale network", "version": 1, "variableCount": 2, "observationCount": 10,
        "trainingCount": 7, "nodes": [{"level": 1, "variables": [1, 2], "coefficients": [)" +
           coefficients + "]}]}";
}

// GoogleTest constructs a new fixture for each test, so one test's files and overwritten networks
// never reach the next.
class CarefulTool : public testing::Test {
protected:
    void SetUp() override {
        dir.write("sum.json", networkJson("0, 1, 1, 0, 0, 0"));
        dir.write("huge.json", networkJson("0, 1e308, -1e308, 0, 0, 0"));  // infinity minus infinity
    }
    // This must stay declared before the two paths: members are initialized in declaration order,
    // and both paths are asked of the folder.
    TempDir dir;
    // Only the path is fixed here; the file itself appears in SetUp, before the test body runs.
    const std::string sum = dir.file("sum.json");
    const std::string huge = dir.file("huge.json");
};

struct LineNoteCase {
    const char* name;
    std::string data;
    std::string predictions;
    // Holds the warning text without its "morvale: warning: standard input: " prefix and final
    // newline; empty means that nothing may be reported. Where two warnings are expected, the
    // second one's prefix is part of this string, because the test adds the prefix only once.
    std::string note;
};

// The last line of the data decides how many values an observation has. In the trailing blank
// case, "0 3 4 " takes in "0 5 6" and becomes one line of six values, of which the first three are
// kept. The outputs are therefore 3, 7 and 15, and the 11 that "0 5 6" would give is missing. With
// CR LF endings two such lines follow one another, so three lines merge into the single output 7.
class LinesReadOtherwise : public testing::TestWithParam<LineNoteCase> {};

// The format is kept; what it does to such lines is said, and --strict refuses them.
TEST_P(LinesReadOtherwise, AreWarnedOfOrRefused) {
    const LineNoteCase& c = GetParam();
    TempDir dir;
    dir.write("sum.json", networkJson("0, 1, 1, 0, 0, 0"));
    // Without --strict the odd lines are still used: the command succeeds, predictions go to
    // standard output and the notes go only to standard error.
    const CliResult warned = runCli({"predict", dir.file("sum.json")}, c.data);
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_EQ(warned.out, c.predictions);
    EXPECT_EQ(warned.err, c.note.empty() ? "" : "morvale: warning: standard input: " + c.note + "\n");
    const CliResult strict = runCli({"predict", dir.file("sum.json"), "--strict"}, c.data);
    // Strict reading stops at the first problem, so only the first line of a double note is
    // expected. For a note of one line find returns npos and substr keeps the whole text.
    const std::string firstNote = c.note.substr(0, c.note.find('\n'));
    EXPECT_EQ(strict.status, c.note.empty() ? 0 : 1);
    // The refusal has the same wording as the warning, but without "warning: " in front.
    EXPECT_EQ(strict.err, c.note.empty() ? "" : "morvale: standard input: " + firstNote + "\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    DataLines, LinesReadOtherwise,
    testing::Values(
        LineNoteCase{"plain lines", "0 1 2\n0 3 4\n", "3\n7\n", ""},
        LineNoteCase{"a trailing blank joins the next line", "0 1 2\n0 3 4 \n0 5 6\n0 7 8\n", "3\n7\n15\n",
                     "1 line ended with a blank: the next line's numbers were joined to them, first at line 2\n"
                     "morvale: warning: standard input: 1 line held more values than the last line: the extra "
                     "ones were dropped, first at line 2"},
        LineNoteCase{"lines ended by CR LF count as the file's lines", "0 1 2\r\n0 3 4\t\r\n0 5 6 \r\n0 7 8\r\n0 9 9\r\n",
                     "3\n7\n18\n",
                     "2 lines ended with a blank: the next line's numbers were joined to them, first at line 2\n"
                     "morvale: warning: standard input: 1 line held more values than the last line: the extra "
                     "ones were dropped, first at line 2"},
        LineNoteCase{"a short line is filled with zeros", "0 1 2\n0 3\n0 5 6\n", "3\n3\n11\n",
                     "1 line held fewer values than the last line: the missing ones were read as 0, first at line 2"},
        LineNoteCase{"values beyond the last line's are dropped", "0 1 2 9\n0 3 4\n0 1 1 1\n0 5 6\n", "3\n7\n2\n11\n",
                     "2 lines held more values than the last line: the extra ones were dropped, first at line 1"}),
    NamedBySentence{});
// clang-format on

TEST_F(CarefulTool, OutputsThatAreNotFiniteAreOverflowInTextAndEmptyInCsv) {
    // The weights are 1e308 and -1e308. Inputs 0 0 and 1 1 cancel to 0, while 10 10 makes both
    // products overflow, and infinity minus infinity is not a number. Only observation 3 may
    // therefore be reported.
    const std::string data = "5 0 0\n0 1 1\n7 10 10\n";
    const std::string warning =
        "morvale: warning: the computed output is not a finite number for observation 3 "
        "(inputs far outside the training data)\n";
    const CliResult text = runCli({"predict", huge}, data);
    // An output that is not finite is a warning, not a failure, so the exit status stays 0.
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "0\n0\nOverflow\n");
    EXPECT_EQ(text.err, warning);
    const CliResult csv = runCli({"predict", huge, "--format", "csv"}, data);
    // The third record keeps its comma and leaves the cell empty, so the number of columns is the
    // same in each record.
    EXPECT_EQ(csv.out, "observation,computed\r\n1,0\r\n2,0\r\n3,\r\n");
    const CliResult compared = runCli({"compare", huge, "-", "--format", "csv"}, data);
    // Observation 1 has actual 5 and computed 0, hence error 5 and 100 percent. Observation 2 has
    // a finite error, but its actual value is 0, so the percentage has no divisor and stays empty.
    // For observation 3 the missing computed value empties both error columns as well.
    EXPECT_EQ(compared.out, "observation,actual,computed,error,percent_error\r\n1,5,0,5,100\r\n2,0,0,0,\r\n3,7,,,\r\n");
    EXPECT_EQ(compared.err, warning);
    const CliResult comparedText = runCli({"compare", huge, "-"}, data);
    EXPECT_NE(comparedText.out.find("Overflow"), std::string::npos) << comparedText.out;
    // Errors derived from the bad output would be NaN too; this catches one that is printed raw in
    // the table or in the figures around it.
    EXPECT_EQ(comparedText.out.find("nan"), std::string::npos) << comparedText.out;
}

// Three rules are pinned here: line breaks before the first text are dropped, blank lines further
// on are kept, and a carriage return disappears wherever it stands, even in the middle of a line.
// So "\r\n\n The Network:" loses both leading breaks but keeps its leading space.
TEST(PlainText, KeepsTheLinesOfPrinterTextWithoutCarriageReturns) {
    const struct {
        std::string printer, plain;
    } cases[] = {
        {"\n\rHeading\r\n----\r\n\r\n   1  2\r\n", "Heading\n----\n\n   1  2\n"},
        {"\r\n\n The Network:\r\n\r\n", " The Network:\n\n"},
        {"line\rover\n", "lineover\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plainText(c.printer), c.plain) << c.printer;
}

TEST_F(CarefulTool, TextOnStandardOutputHasNoCarriageReturns) {
    // Both commands get the same standard input, though only compare names it with "-".
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"compare", sum, "-"}, std::vector<std::string>{"functions", sum}}) {
        const CliResult r = runCli(command, "3 1 2\n7 3 4\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
        // Text meant for a printer may open with a line break; on standard output the first
        // character has to belong to the text.
        EXPECT_NE(r.out.front(), '\n');
    }
}

TEST_F(CarefulTool, CheckingRowsOfAFileShorterThanTheTrainingSetAreRefused) {
    // The network was trained on 7 observations, but only 2 rows are supplied. The training size
    // is cut down to those 2, which leaves no row for checking, and the message reports the
    // reduced size rather than 7.
    const CliResult r = runCli({"compare", sum, "-", "--set", "checking"}, "3 1 2\n7 3 4\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvale: standard input: has no checking rows: 2 observations, the training set 2\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(CarefulTool, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
    std::string data;
    // Ten rows are enough for a build, which needs seven, so the refusals below cannot come from a
    // lack of data. The first row is "3 1 1".
    for (int i = 1; i <= 10; ++i)
        data += std::to_string(i * 3 % 7) + " " + std::to_string(i) + " " + std::to_string(i * i % 5) + "\n";
    dir.write("same.dat", data);
    const std::string same = dir.file("same.dat");
    // The extra "." gives the same file a different path text, so comparing the two names as
    // strings would miss the clash.
    const std::string otherSpelling = (dir.path() / "." / "same.dat").string();
    // The clash is tried through -o and --listing, and with the network as the input as well as
    // the data. In the second command the -o name is harmless and only the listing collides.
    const std::vector<std::string> commands[] = {
        {"build", same, "-o", same},
        {"build", same, "-o", dir.file("net.json"), "--listing", otherSpelling},
        {"compare", sum, same, "-o", otherSpelling},
        {"predict", sum, same, "-o", same},
        {"export", sum, "--to", "c", "-o", sum},
    };
    for (const auto& command : commands) {
        const CliResult r = runCli(command);
        EXPECT_EQ(r.status, 2) << command[0];
        // Only the end is compared, since what precedes it depends on the command's own file
        // names.
        EXPECT_TRUE(r.err.ends_with(": is also an input file: name another file for the output\n" + usageHint))
            << r.err;
    }
    EXPECT_EQ(dir.read("same.dat"), data);
    // The directory listing shows that net.json was not created either: the second command is
    // refused before its valid output is opened.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"huge.json", "same.dat", "sum.json"}));
}

// Sorted by Y, with the zeros last: the layers are built, but no network comes of them.
TEST(CarefulBuild, NoSuccessLineBeforeTheNetworkIsSaved) {
    std::string data;
    // Y falls from 12 to 5 over the first eight rows and is 0 in the last four. With --training 8
    // the split lands exactly there, so the checking set consists of zeros only.
    for (int r = 1; r <= 12; ++r)
        data +=
            std::to_string(r <= 8 ? 13 - r : 0) + " " + std::to_string(r % 5) + " " + std::to_string(r * r % 7) + "\n";
    TempDir dir;
    const CliResult r = runCli({"build", "-", "-o", dir.file("net.json"), "--training", "8"}, data);
    EXPECT_EQ(r.status, 1);
    // The layer report proves that the command got as far as building, so the failure is not one
    // of reading the data or the options.
    EXPECT_NE(r.out.find("Layer 1: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("constructed"), std::string::npos) << r.out;
}

// The two headers must keep separate wording: the plain export promises equality to the bit, the
// expanded one only up to rounding. A sentence shared by both would break one half of this test.
TEST_F(CarefulTool, TheExpandedCHeaderClaimsNoMoreThanRounding) {
    const CliResult network = runCli({"export", sum, "--to", "c"});
    EXPECT_NE(network.out.find("computes what the program computes, to the bit."), std::string::npos) << network.out;
    const CliResult expanded = runCli({"export", sum, "--to", "c", "--expand"});
    EXPECT_EQ(expanded.out.find("to the bit"), std::string::npos) << expanded.out;
    EXPECT_NE(expanded.out.find("computes what the program computes up to rounding"), std::string::npos)
        << expanded.out;
}

struct MessageCase {
    const char* name;
    std::vector<std::string> arguments;  // "NET" stands for the sum network, "DIR/" for the scratch folder
    std::string input;
    // In the table below, 2 marks a wrong command line and goes with the usage hint, while 1 marks
    // input that cannot be used and comes without it.
    int status;
    std::string err;  // what standard error ends with
    // Cases that leave this out require empty standard output, so an error must not be preceded by
    // partial results.
    std::string out = "";
};

class Messages : public testing::TestWithParam<MessageCase> {};

TEST_P(Messages, SayWhatIsWrong) {
    const MessageCase& c = GetParam();
    TempDir dir;
    dir.write("sum.json", networkJson("0, 1, 1, 0, 0, 0"));
    dir.write("bom.json", "\xEF\xBB\xBF" + networkJson("0, 1, 1, 0, 0, 0"));
    // The length is given because the text contains NUL bytes; built from the pointer alone, the
    // string would end after the brace.
    dir.write("utf16.json", std::string("{\0\"\0", 4));
    dir.write("list.json", "[1, 2]");
    std::vector<std::string> arguments;
    // The loop takes a copy, because the placeholders have to be replaced. The scratch folder
    // exists only while the test runs, so the table cannot hold real paths.
    for (std::string argument : c.arguments) {
        if (argument == "NET") argument = dir.file("sum.json");
        if (argument.starts_with("DIR/")) argument = dir.file(argument.substr(4));
        arguments.push_back(argument);
    }
    const CliResult r = runCli(arguments, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
    // Any string ends with the empty string, so the check above proves nothing when no error is
    // expected; this one demands silence.
    if (c.err.empty()) {
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(r.out, c.out);
}

// One observation fewer than the seven a build needs. The --training case uses the same rows, but
// there the option is refused first.
const std::string sixRows = "1 1 2\n2 2 1\n3 3 3\n4 4 1\n5 1 5\n6 6 2\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Messages,
    testing::Values(
        MessageCase{"too few observations for any training set", {"build", "-", "-o", "DIR/net.json"}, sixRows, 1,
                    "standard input: has 6 observations; a build needs at least 7 (6 to train and one to check)\n"},
        MessageCase{"a training size that is no number", {"compare", "NET", "-", "--training", "abc"}, sixRows, 2,
                    "morvale: --training: \"abc\" is not a whole number\n" + usageHint},
        MessageCase{"a number beyond the network file", {"predict", "NET"}, "0 1e39 2\n", 1,
                    "standard input: line 1, value 2: the number is outside the range a network file holds "
                    "(magnitudes up to 1.7e38, exponents from -63 to 63)\n"},
        MessageCase{"an exponent beyond it", {"predict", "NET"}, "0 1 1e-64\n", 1,
                    "standard input: line 1, value 3: the number is outside the range a network file holds "
                    "(magnitudes up to 1.7e38, exponents from -63 to 63)\n"},
        MessageCase{"illegal characters are still named", {"predict", "NET"}, "0 1 2x\n", 1,
                    "standard input: line 1, value 3: illegal characters were found in a number\n"},
        MessageCase{"json with a byte-order mark", {"predict", "DIR/bom.json"}, "0 1 2\n", 0, "", "3\n"},
        MessageCase{"json in utf-16", {"functions", "DIR/utf16.json"}, "", 1,
                    "utf16.json: not a valid JSON network: the text is UTF-16 or UTF-32; a JSON network must be UTF-8\n"},
        MessageCase{"json that is a list", {"functions", "DIR/list.json"}, "", 1,
                    "list.json: not a valid JSON network: the document: must be an object\n"},
        MessageCase{"an empty data name", {"build", "", "-o", "DIR/net.json"}, "", 2,
                    "morvale: an empty argument was given as a file name\n" + usageHint},
        MessageCase{"an empty output name", {"predict", "NET", "-o", ""}, "0 1 2\n", 2,
                    "morvale: an empty argument was given as a file name\n" + usageHint},
        MessageCase{"version after a subcommand", {"build", "--version"}, "", 0, "", "morvale 1.0.0\n"},
        MessageCase{"version with more", {"--version", "extra"}, "", 2,
                    "morvale: --version: takes no arguments: extra\n" + usageHint}),
    NamedBySentence{});
// clang-format on

}  // namespace
}  // namespace morvale::test
