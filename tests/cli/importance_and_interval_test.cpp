/*
 * Builds a network from stackls with 15 of its 21 rows for training, then checks what summary and
 * predict report about it. The saved JSON and the output of compare serve as the reference: the
 * inputs listed must be those the nodes name, and the interval bounds must lie one checking error
 * away from the computed value. The last two tests ask for intervals that have to be refused, with
 * nothing on standard output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// stackls with 15 training rows: 6 checking rows give the errors.
class ImportanceAndInterval : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(runCli({"build", data, "-o", net, "--training", "15", "-q"}).status, 0); }
    std::vector<std::vector<double>> csvRows(const std::string& text) {
        std::vector<std::vector<double>> rows;
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) {
            std::vector<double> fields;
            std::istringstream cells(line);
            // Lines end in \r\n and getline removes only the \n, so the last cell keeps its \r;
            // stod stops there and still gives the number. An empty or non-numeric cell would make
            // it throw.
            std::string cell;
            while (std::getline(cells, cell, ',')) fields.push_back(std::stod(cell));
            rows.push_back(fields);
        }
        return rows;
    }
    // Declared before net, whose initializer calls dir.file; members are initialized in the order
    // of their declaration.
    TempDir dir;
    const std::string net = dir.file("net.json");
    const std::string data = fixture("stackls.dat");
};

TEST_F(ImportanceAndInterval, SummaryListsTheInputsTheFirstLayerTakes) {
    std::ifstream file(net);
    const auto network = nlohmann::json::parse(file);
    std::set<int> taken;
    // Nodes with "variables" read X values directly, while the others are passed over. The set
    // folds together a variable that several nodes take.
    for (const auto& node : network["nodes"]) {
        if (node.contains("variables")) taken.insert(node["variables"].begin(), node["variables"].end());
    }
    const CliResult json = runCli({"summary", net, data, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto inputs = nlohmann::json::parse(json.out)["inputs"];
    std::set<int> listed;
    for (const auto& input : inputs) {
        listed.insert(input["variable"].get<int>());
        EXPECT_EQ(input["name"], "X" + std::to_string(input["variable"].get<int>()));
        EXPECT_GE(input["nodes"].get<int>(), 1);
        EXPECT_TRUE(input["rmse_increase"].is_number()) << input;
    }
    EXPECT_EQ(listed, taken);
    const CliResult text = runCli({"summary", net, data});
    // The table starts at its heading, and the + 1 drops the line break before it. The count that
    // follows expects the heading plus one line for each input, so nothing may be printed after
    // the table.
    const std::string table = text.out.substr(text.out.find("\ninput ") + 1);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), static_cast<long>(inputs.size()) + 1) << text.out;
    char first[64];
    std::snprintf(first, sizeof first, "%14.7g\n", inputs[0]["rmse_increase"].get<double>());
    EXPECT_NE(table.find(first), std::string::npos) << table;
}

TEST_F(ImportanceAndInterval, BoundsAreTheComputedValuePlusOrMinusACheckingRowsError) {
    const CliResult compared = runCli({"compare", net, data, "--set", "checking", "--format", "csv"});
    ASSERT_EQ(compared.status, 0) << compared.err;
    double largest = 0;  // at 0.8, the 6th smallest of 6 errors: ceil((6 + 1) * 0.8) = 6
    for (const auto& row : csvRows(compared.out)) largest = std::max(largest, std::abs(row[3]));
    // The whole file is given for calibration, yet only the 6 rows outside the training set may
    // count. With 21 errors the bound would be picked from a different list than the one compare
    // printed.
    const CliResult predicted =
        runCli({"predict", net, data, "--interval", "0.8", "--calibration", data, "--format", "csv"});
    ASSERT_EQ(predicted.status, 0) << predicted.err;
    EXPECT_TRUE(predicted.out.starts_with("observation,computed,lower,upper\r\n")) << predicted.out;
    const auto rows = csvRows(predicted.out);
    ASSERT_EQ(rows.size(), 21u);
    for (const auto& row : rows) {
        EXPECT_NEAR(row[1] - row[2], largest, 1e-9 * largest);
        EXPECT_NEAR(row[3] - row[1], largest, 1e-9 * largest);
    }
    // Plain text has no heading: 21 lines of computed, lower and upper value with 2 spaces in each
    // make 42.
    const CliResult plain = runCli({"predict", net, data, "--interval", "0.8", "--calibration", data});
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), ' '), 42) << plain.out;
}

TEST_F(ImportanceAndInterval, IntervalsThatCannotBeGivenAreRefused) {
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string message;
    };
    // A level needs ceil((n + 1) * level) to be at most n. At 0.9, 9 rows give ceil(9.0) = 9,
    // which just fits, while the 6 rows here give ceil(6.3) = 7. The two options are also refused
    // when one comes without the other.
    const std::vector<Case> cases{
        {{"--interval", "1.5", "--calibration", data}, 2, "--interval: the level is a share of rows"},
        {{"--interval", "0", "--calibration", data}, 2, "--interval: the level is a share of rows"},
        {{"--interval", "0.9"}, 2, "--calibration"},
        {{"--calibration", data}, 2, "--interval"},
        {{"--interval", "0.9", "--calibration", data},
         1,
         "an interval at this level needs at least 9 rows the network was not fitted on, and there are 6"},
        {{"--interval", "0.9", "--calibration", "-"}, 2, "standard input cannot give both"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"predict", net};
        // Both the data and the calibration rows are then asked of standard input, which can be
        // read only once. Options must not be empty, as back() needs an element.
        if (c.options.back() == "-")
            arguments.push_back("-");
        else
            arguments.push_back(data);
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(ImportanceAndInterval, AnIntervalIsRefusedWhereTheNodesWereFittedOnEveryRow) {
    for (const std::vector<std::string>& choice :
         {std::vector<std::string>{"--criterion", "press"}, {"--criterion", "kfold"}, {"--algorithm", "subsets"}}) {
        const std::string inSample = dir.file("in-sample.json");
        std::vector<std::string> build{"build", data, "-o", inSample, "-q"};
        build.insert(build.end(), choice.begin(), choice.end());
        ASSERT_EQ(runCli(build).status, 0);
        const CliResult r = runCli({"predict", inSample, data, "--interval", "0.8", "--calibration", data});
        EXPECT_EQ(r.status, 2) << choice[1];
        // The message repeats the option and value that caused the refusal, for instance
        // "(--criterion press)".
        EXPECT_NE(r.err.find("fitted on every row (" + choice[0] + " " + choice[1] + ")"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
}  // namespace morvale::test
