// Column names written to do harm: each is built into a network through the
// command line, and every export of it is checked by the tool it is for.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_run.h"
#include "export/foreign_code.h"
#include "netfile/network_store.h"
#include "network/evaluator.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// Rows are numbered 1 to rowCount throughout, so results for row r sit at index r - 1.
constexpr int rowCount = 40;
constexpr int inputCount = 3;

// A CSV field as RFC 4180 quotes it.
std::string quotedField(const std::string& text) {
    // A quote inside the text is doubled, so a"b becomes "a""b". Commas and line ends need nothing
    // more once the field is in quotes.
    std::string field = "\"";
    for (const char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

// The first column grows steadily while the others repeat every 7 and every 5 rows, so they do not
// move together. Row 1 is {0.5, 2, 9}, for which yOf gives 3 + 1 - 20.25 + 0.5 = -15.75.
std::vector<double> rowOf(int r) { return {0.5 * r, 1.0 + r % 7, 10.0 - r % 5}; }

double yOf(const std::vector<double>& x) { return 3 + x[0] * x[1] - 0.25 * x[2] * x[2] + x[0]; }

// The Y first, then the X columns, under names[0..3].
std::string csvText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ",") + quotedField(names[i]);
    text += "\n";
    for (int r = 1; r <= rowCount; ++r) {
        const std::vector<double> x = rowOf(r);
        std::ostringstream line;
        // 17 significant digits are enough for any double to read back unchanged.
        line.precision(17);
        line << yOf(x);
        for (const double v : x) line << "," << v;
        text += line.str() + "\n";
    }
    return text;
}

struct HostileCase {
    const char* what;
    std::vector<std::string> names;  // Y, then X1..X3
};

// Built by count, because a string made from a plain literal would end at the NUL. It must stand
// before hostileCases, which uses it while being initialised.
const std::string nul(1, '\0');

// Each list holds four names, to match the Y and three X columns of csvText. Some literals are
// split or escaped for this file's own sake: ?\? avoids a trigraph here, and "\xC2\x9B" is closed
// before "c1" so that the c and the 1 are not read as more hex digits.
const std::vector<HostileCase> hostileCases = {
    {"a C comment closed", {"y */ int y_injected = 1; /*", "*/ int injected_by_a_column_name = 42; /*", "b", "c"}},
    {"a Python docstring closed",
     {"y", "x\"\"\"+str(print(\"INJECTED: this ran on import\"))+\"\"\"", "'''; import os; '''", "c"}},
    {"backslashes and line ends", {"y\\", "a\\", "line\nbreak", "carriage\rreturn\ttab"}},
    {"a NUL and escape sequences", {"y" + nul + "z", "nul" + nul + "byte", "\x1b[31mred\x1b[0m", "\x7f"}},
    {"reserved words", {"return", "class", "morvale_predict", "node_1"}},
    {"the same after sanitising", {"y", "a b", "a-b", "A_B"}},
    {"trigraphs and comment openers", {"?\?/", "?\?=define", "/* open", "// line"}},
    {"UTF-8 that is not ASCII",
     {"H\xC3\xB6he", "\xE2\x80\xAE reversed", "\xF0\x9F\x8C\xB2 tree",
      "\xC2\x9B"
      "c1"}},
};

// What predict gives for each row: the network read back, evaluated.
std::vector<std::string> predictedBytes(const std::string& networkText) {
    // Reads the saved file itself, so the expected values come from the stored coefficients and
    // not from the formula behind the data.
    const NetworkReading read =
        readNetwork(std::span(reinterpret_cast<const std::uint8_t*>(networkText.data()), networkText.size()));
    std::vector<std::string> bytes;
    if (!read.ok()) return {"the network does not read: " + read.reason};
    for (int r = 1; r <= rowCount; ++r) {
        InputRow row{};
        const std::vector<double> x = rowOf(r);
        // rowOf counts from 0 and InputRow from 1, so the copy starts one element in.
        std::copy(x.begin(), x.end(), row.begin() + 1);
        bytes.push_back(doubleBytes(evaluateNode(*read.network.root, row)));
    }
    return bytes;
}

std::vector<std::vector<double>> inputRows() {
    std::vector<std::vector<double>> rows;
    for (int r = 1; r <= rowCount; ++r) rows.push_back(rowOf(r));
    return rows;
}

std::string exported(const std::string& network, const std::string& form) {
    // A failed export is reported but does not stop the test; the checks on the returned text then
    // run as well.
    const CliResult r = runCli({"export", network, "--to", form});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// Per case, one network is built and its C, Python, formula and JSON exports are checked in turn.
// SCOPED_TRACE adds the case's description to any failure in the loop.
TEST(HostileNames, ExportsDefineOnlyThePredictionAndComputeItsBits) {
    for (const HostileCase& c : hostileCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("data.csv", csvText(c.names));
        const std::string network = dir.file("net.json");
        // 30 of the 40 rows are given for training, but the exports are compared on all 40.
        const CliResult built = runCli({"build", dir.file("data.csv"), "-o", network, "-q", "--training", "30"});
        ASSERT_EQ(built.status, 0) << built.err;
        const std::vector<std::string> expected = predictedBytes(dir.read("net.json"));

        const std::string c99 = exported(network, "c");
        // A name that closed the comment it stands in would define a symbol of its own, such as
        // injected_by_a_column_name, and the list would no longer be just the prediction.
        EXPECT_EQ(definedCSymbols(c99), std::vector<std::string>{"morvale_predict"}) << c99;
        const CompiledC compiled(c99);
        ASSERT_TRUE(compiled.message.empty()) << compiled.message;
        for (int r = 1; r <= rowCount; ++r) {
            // The temporary vector from rowOf lives until the end of the whole expression, so the
            // pointer is valid during the call.
            EXPECT_EQ(doubleBytes(compiled.predict(rowOf(r).data())), expected[static_cast<std::size_t>(r - 1)]);
        }

        if (havePython()) {
            const std::string python = exported(network, "python");
            EXPECT_EQ(definedPythonNames(python), std::vector<std::string>{"morvale_predict"}) << python;
            // The parameters are named after the columns and differ from case to case. The wrapper
            // passes the list by position with *x, so the test need not know those names.
            const std::string byPosition =
                python + "\n_named = morvale_predict\n\n\ndef morvale_predict(x):\n    return _named(*x)\n";
            EXPECT_EQ(runPython(byPosition, inputRows()), expected) << python;
        }

        // Names in a formula are identifiers only: no string, no second line.
        const std::string formula = exported(network, "formula");
        // Appending nul gives a std::string that contains the NUL, so the search covers that
        // character as well.
        EXPECT_EQ(formula.find_first_of("\"'\\\r\t" + nul), std::string::npos) << formula;
        // The first line end must be the last character, which leaves room for one line only.
        EXPECT_EQ(formula.find('\n'), formula.size() - 1) << formula;

        // JSON can escape any of these characters, so here the names must return exactly as they
        // stood in the CSV header, without being turned into identifiers.
        const auto document = nlohmann::json::parse(exported(network, "json"));
        EXPECT_EQ(document["outputName"], c.names[0]);
        EXPECT_EQ(document["variableNames"], std::vector<std::string>(c.names.begin() + 1, c.names.end()));
    }
}

}  // namespace
}  // namespace morvale::test
