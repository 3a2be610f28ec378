/*
 * Runs the command line's compare, functions, chart and draw commands and holds their output
 * against the interactive commands, against other output formats or against fixed texts. The
 * fixture builds the same network twice, once through the command line into a file and once inside
 * a harness, so that both routes can be compared as text. Harness keys must be queued before the
 * interactive command runs, since it reads them while it works. Refusals are checked by exit
 * status and exact message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analysis/result_text.h"
#include "cli/cli_run.h"
#include "cli/table_output.h"
#include "menus/commands.h"
#include "netfile/network_json.h"
#include "network/evaluator.h"
#include "support/example_network.h"
#include "support/fixture_data.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// A network built on an example file and saved, and the same network in the
// workspace of a harness, with the printer echo on.
class AnalysisCommands : public testing::Test {
protected:
    // Must run first in each test of the fixture: it sets data, writes the file at net and fills
    // the harness workspace. Both builds take the same example, training count and layer limit,
    // otherwise the outputs could not be expected to agree.
    void build(const std::string& example, int training, int maxLayers) {
        data = examplePath(example);
        const CliResult built = runCli({"build", data, "-o", net, "--training", std::to_string(training),
                                        "--max-layers", std::to_string(maxLayers), "-q"});
        ASSERT_EQ(built.status, 0) << built.err;
        buildExampleNetwork(h, example, training, maxLayers);
        h.ws->report.echoToPrinter = true;
    }
    // Declared before net because members are initialised in order of declaration and net takes
    // its path from dir.
    TempDir dir;
    const std::string net = dir.file("net.json");
    std::string data;
    Harness h;
};

TEST_F(AnalysisCommands, CompareGivesTheRowsOutputComparisonEchoes) {
    build("stackls.dat", 15, 6);
    h.press(keys::enter).press(keys::esc).press(keys::esc);  // All Observations: the first page of 14
    ASSERT_TRUE(h.run(runOutputComparison));
    // The interactive command stops after its first page, so the range 1:14 asks for just the rows
    // that were echoed.
    const CliResult r = runCli({"compare", net, data, "--set", "1:14"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The rows as echoed, then the fit that `summary` gives.
    const CliResult summary = runCli({"summary", net, data});
    // The summary is made without a set, so the fit printed after the rows does not depend on the
    // range chosen with --set.
    EXPECT_EQ(r.out, plainText(h.printed) + "\n" + fitTableOf(summary.out));
    EXPECT_TRUE(r.out.starts_with("Obs. #")) << r.out;
}

TEST_F(AnalysisCommands, CompareInJsonHoldsTheRowsAndTheSummary) {
    build("stackls.dat", 15, 6);
    const CliResult csv = runCli({"compare", net, data, "--format", "csv", "--set", "training"});
    const CliResult json = runCli({"compare", net, data, "--format", "json", "--set", "training"});
    const CliResult summary = runCli({"summary", net, data, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto document = nlohmann::json::parse(json.out);
    ASSERT_EQ(document["rows"].size(), 15u);
    auto fit = nlohmann::json::parse(summary.out);
    // The summary document also holds "inputs", which compare leaves out; it has to go before the
    // two can be equal.
    fit.erase("inputs");
    EXPECT_EQ(document["summary"], fit);
    // The same numbers as the CSV, to the last bit: the first row's fields.
    std::istringstream lines(csv.out);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    const auto& row = document["rows"][0];
    std::string fields;
    for (const char* key : {"observation", "actual", "computed", "error", "percent_error"}) {
        // Integers are written without decimals and other numbers through exactNumber, to rebuild
        // the CSV fields from the JSON values.
        fields += (fields.empty() ? "" : ",") + (row[key].is_number_integer() ? std::to_string(row[key].get<int>())
                                                                              : exactNumber(row[key].get<double>()));
    }
    // CSV lines end in \r\n and getline removes only the \n, so the \r has to be added for the
    // comparison.
    EXPECT_EQ(fields + "\r", first);
}

TEST_F(AnalysisCommands, FunctionsGivesTheTransferFunctionListing) {
    build("mtcars.dat", 22, 8);
    ASSERT_EQ(h.ws->network.root->level, 5);
    // A full binary tree of five levels has 2^5 - 1 = 31 places, and each takes one key. The level
    // check above guards this number, and the check for leftover keys below shows that the listing
    // used them all.
    for (int page = 0; page < 31; ++page) h.press(keys::enter);  // every node of five levels, as a tree
    ASSERT_TRUE(h.run(runTransferFunctions));
    ASSERT_EQ(h.keysLeft(), 0u);
    const CliResult r = runCli({"functions", net, "--per-path"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plainText(h.printed));
    // By default each distinct node once: the built network shares some of its 31 places.
    const CliResult once = runCli({"functions", net});
    EXPECT_EQ(once.status, 0) << once.err;
    auto levelLines = [](const std::string& listing) {
        std::size_t count = 0;
        for (auto at = listing.find("  Level = "); at != std::string::npos; at = listing.find("  Level = ", at + 1))
            ++count;
        return count;
    };
    // evaluationOrder gives each distinct node once. The check for fewer than 31 makes sure the
    // network really shares nodes; without sharing, both listings would be equally long and the
    // difference untested.
    EXPECT_EQ(levelLines(once.out), evaluationOrder(*h.ws->network.root).size());
    EXPECT_LT(levelLines(once.out), 31u);
    EXPECT_EQ(levelLines(r.out), 31u);
}

TEST_F(AnalysisCommands, CompareChoosesTheSetsOfTheRangeMenu) {
    build("stackls.dat", 15, 6);
    // Returns the first CSV column, header included, so each size is one more than the number of
    // observations: 22 for the 21 rows.
    auto rows = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments{"compare", net, data, "--format", "csv"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> first;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) first.push_back(line.substr(0, line.find(',')));
        return first;
    };
    EXPECT_EQ(rows({}).size(), 22u);
    EXPECT_EQ(rows({"--set", "training"}).back(), "15");
    EXPECT_EQ(rows({"--set", "checking"}),
              (std::vector<std::string>{"observation", "16", "17", "18", "19", "20", "21"}));
    // Giving --training 18 moves the border for this call, leaving 19, 20 and 21 to check, plus
    // the header.
    EXPECT_EQ(rows({"--set", "checking", "--training", "18"}).size(), 4u);
    EXPECT_EQ(rows({"--set", "21:21"}), (std::vector<std::string>{"observation", "21"}));

    const CliResult csv = runCli({"compare", net, data, "--format", "csv", "--set", "1:1"});
    EXPECT_TRUE(csv.out.starts_with("observation,actual,computed,error,percent_error\r\n1,42,")) << csv.out;
}

// Separates two kinds of failure: a bad option value ends with status 2 and the usage hint, while
// a data file that does not suit the network ends with status 1 and names both files.
TEST_F(AnalysisCommands, CompareRefusesRangesOutsideTheData) {
    build("stackls.dat", 15, 6);
    const std::string outside = "morvale: --set: the range must lie within the observations 1..21\n" + usageHint;
    const struct {
        std::vector<std::string> extra;
        std::string err;
    } cases[] = {
        {{"--set", "0:5"}, outside},
        {{"--set", "5:3"}, outside},
        {{"--set", "1:22"}, outside},
        {{"--set", "some"}, "morvale: --set: \"some\" is not all, training, checking or FIRST:LAST\n" + usageHint},
        {{"--training", "21"}, "morvale: --training: Value must be between 6 and 20!\n" + usageHint},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"compare", net, data};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
    const CliResult other = runCli({"compare", net, examplePath("trees.dat")});
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err,
              "morvale: " + examplePath("trees.dat") + ": has 2 X variables, the network " + net + " has 3\n");
}

// A PNG starts with an 8-byte signature, then the first chunk's length and type, which puts IHDR
// at 12, the width at 16 and the height at 20, both big-endian. The size test comes first so that
// no read passes the end. The casts matter for bytes above 127: 640 is stored as 0, 0, 2, 128, and
// a signed 128 would turn negative and spoil the sum.
bool isPng(const std::string& bytes, int width, int height) {
    auto big = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return bytes.size() > 24 && bytes.starts_with("\x89PNG\r\n\x1a\n") && bytes.substr(12, 4) == "IHDR" &&
           big(16) == width && big(20) == height;
}

TEST_F(AnalysisCommands, ChartAndDrawWritePngPictures) {
    build("stackls.dat", 15, 6);
    EXPECT_EQ(runCli({"chart", net, data, "-o", dir.file("chart.png")}).status, 0);
    EXPECT_TRUE(isPng(dir.read("chart.png"), 640, 480));
    // The file name "-" sends the picture to standard output, so its bytes are in drawn.out.
    const CliResult drawn = runCli({"draw", net, "-o", "-"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_TRUE(isPng(drawn.out, 640, 480));
}

// Uses no fixture, because the network is written by hand as JSON instead of being built.
TEST(ChartCommand, ChartWithoutAScaleIsRefused) {
    // The network computes 0 and every Y is 0.
    TempDir dir;
    dir.write("zero.json", R"({"format": "morvale network", "version": 1, "variableCount": 2,
        "observationCount": 10, "trainingCount": 7,
        "nodes": [{"level": 1, "variables": [1, 2], "coefficients": [0, 0, 0, 0, 0, 0]}]})");
    std::string zeros;
    // Each line is Y, X1, X2, and the ten lines match the observationCount in the JSON.
    for (int i = 0; i < 10; ++i) zeros += "0 " + std::to_string(i) + " 1\n";
    dir.write("zero.dat", zeros);
    const CliResult r = runCli({"chart", dir.file("zero.json"), dir.file("zero.dat"), "-o", dir.file("zero.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvale: " + dir.file("zero.dat") + ": No value is above zero: the chart has no scale!\n");
    // A refused chart must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("zero.png")));
}

}  // namespace
}  // namespace morvale::test
