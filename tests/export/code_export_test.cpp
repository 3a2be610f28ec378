/*
 * Exports networks as C, Python and spreadsheet formulas, and checks the generated text as well as
 * the numbers it computes. For the numbers, a network is turned into source, run by a C compiler
 * or python3 over a set of rows, and compared bit for bit with NodeEvaluator on the same rows.
 * Rows come from a seeded generator or from an example data set, and count their variables from
 * index 1, while the exported code counts from 0. The second half covers column names: how they
 * become identifiers of a language and where they turn up in each form of the code.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "export/code_export.h"
#include "export/foreign_code.h"
#include "export/input_names.h"
#include "network/evaluator.h"
#include "network/network_support.h"
#include "support/example_network.h"

namespace morvale::test {
namespace {

// Three layers over X1..X4 with a first-layer node shared by both second-layer
// nodes, negative and signed-zero coefficients, and values that need all 17 digits.
struct ExportedNetwork {
    // Coefficients run constant, left, right, left squared, right squared, product. For p this
    // means 0.1 - 2.5*X1 + X2/3 - 0.0*X1*X1 + 1e-7*X2*X2 - 4250*X1*X2. The tests below quote the
    // text of p and of s, so a change here changes their expected strings.
    ExportedNetwork() {
        const auto* p = pool.create(variableNode(1, 2, {0.1, -2.5, 1.0 / 3, -0.0, 1e-7, -4.25e3}));
        const auto* q = pool.create(variableNode(2, 4, {-7.0, 0.0, -1.0 / 7, 2.0 / 3, -1e-12, 0.5}));
        const auto* r = pool.create(variableNode(3, 4, {3.0, 1.5, -0.75, 1e-3, 2e-3, -3e-3}));
        const auto* s = pool.create(joinNode(p, q, {-0.0, 1.0, 0.0, -1e-9, 3.3e-5, 0.1}));
        const auto* t = pool.create(joinNode(p, r, {1e5, -0.3, 0.7, 1e-6, -2e-6, 0.0}));
        root = pool.create(joinNode(s, t, {0.01, 0.6, 0.4, -1e-8, 1e-8, 5e-9}));
    }
    // The nodes belong to the pool, so root can be used only as long as this struct lives.
    NodePool pool;
    const NetworkNode* root;
};

// The seed is fixed, so a failing row number can be reproduced with the same standard library.
std::vector<InputRow> randomRows(int count, int variables) {
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::vector<InputRow> rows(static_cast<std::size_t>(count));
    for (InputRow& row : rows) {
        // Dividing by 7 gives values of about -142.9 to 142.9 whose binary fractions seldom end
        // early, so a difference in rounding has a chance to show. Index 0 stays unset by the loop
        // because variables count from 1.
        for (int v = 1; v <= variables; ++v) row[static_cast<std::size_t>(v)] = value(random) / 7;
    }
    return rows;
}

// Observations count from 1 in the data set but from 0 in the result, so row i of the data lands
// at rows[i - 1]. Within a row the positions are kept: X1 stays at index 1.
std::vector<InputRow> exampleRows(const Harness& h) {
    const DataSet& data = h.ws->data;
    std::vector<InputRow> rows;
    for (int i = 1; i <= data.observationCount; ++i) std::ranges::copy(data.x[i], rows.emplace_back().begin());
    return rows;
}

// The bits are compared as integers because == would take -0.0 and 0.0 for equal, and would never
// accept a NaN.
void expectCGivesTheBits(const NetworkNode& root, int variableCount, const std::vector<InputRow>& rows) {
    const CompiledC compiled(networkAsCode(root, variableCount, CodeForm::c));
    // Ends the helper before the loop: after a failed compilation or load, predict is a null
    // pointer.
    ASSERT_EQ(compiled.message, "");
    NodeEvaluator evaluator(root);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double expected = evaluator.evaluate(rows[i]);
        // The exported function reads X1 from x[0], so it gets the address of element 1 of the
        // row.
        const double exported = compiled.predict(&rows[i][1]);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(exported), std::bit_cast<std::uint64_t>(expected))
            << "row " << i + 1 << ": " << exported << " instead of " << expected;
    }
}

// The skip and the assertion leave only this helper, not the test that calls it. The callers
// therefore make it their last statement.
void expectPythonGivesTheBits(const NetworkNode& root, int variableCount, const std::vector<InputRow>& rows) {
    if (!havePython()) GTEST_SKIP() << "python3 is not installed";
    std::vector<std::vector<double>> inputs;
    // Cuts out X1 to the last variable. The element at index 0 must not go along, or every input
    // would shift by one.
    for (const InputRow& row : rows) inputs.emplace_back(row.begin() + 1, row.begin() + 1 + variableCount);
    const std::vector<std::string> results = runPython(networkAsCode(root, variableCount, CodeForm::python), inputs);
    // When python3 fails, runPython puts a message at the end of its results, which is what gets
    // printed here.
    ASSERT_EQ(results.size(), rows.size()) << (results.empty() ? "" : results.back());
    NodeEvaluator evaluator(root);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(results[i], doubleBytes(evaluator.evaluate(rows[i]))) << "row " << i + 1;
    }
}

TEST(CExport, ExampleNetworkGivesTheProgramsOutputsToTheBit) {
    Harness h;
    buildExampleNetwork(h, "mtcars.dat", 22, 8);
    // Makes sure the build gave a network of five levels, so that the comparison covers nodes that
    // feed other nodes over several layers.
    ASSERT_EQ(h.ws->network.root->level, 5);
    expectCGivesTheBits(*h.ws->network.root, h.ws->data.variableCount, exampleRows(h));
}

TEST(CExport, SharedNodesAndSignedZerosGiveTheBits) {
    const ExportedNetwork network;
    expectCGivesTheBits(*network.root, 4, randomRows(500, 4));
}

TEST(PythonExport, ExampleNetworkGivesTheProgramsOutputsToTheBit) {
    Harness h;
    buildExampleNetwork(h, "mtcars.dat", 22, 8);
    expectPythonGivesTheBits(*h.ws->network.root, h.ws->data.variableCount, exampleRows(h));
}

TEST(PythonExport, SharedNodesAndSignedZerosGiveTheBits) {
    const ExportedNetwork network;
    expectPythonGivesTheBits(*network.root, 4, randomRows(500, 4));
}

TEST(CodeExport, EachSharedNodeIsWrittenOnceAfterItsInputs) {
    const ExportedNetwork network;
    const std::string c = networkAsCode(*network.root, 4, CodeForm::c);
    // The left term comes before the constant, and a coefficient's sign becomes the operator:
    // -4250 is written as " - 4250.0" and -0.0 as " - 0.0". Constants carry up to 17 significant
    // digits, as in 0.10000000000000001, so that they read back as the same double.
    EXPECT_NE(c.find("double morvale_predict(const double x[])\n{\n"
                     "    const double node_1 = -2.5*x[0] + 0.10000000000000001 + 0.33333333333333331*x[1]"
                     " - 0.0*x[0]*x[0] + 9.9999999999999995e-08*x[1]*x[1] - 4250.0*x[0]*x[1];\n"),
              std::string::npos)
        << c;
    // The first layer is numbered before the second: p, q and r are node_1 to node_3, which makes
    // s node_4. Terms with a zero coefficient stay in the code, since leaving them out could
    // change the sign of a zero.
    EXPECT_NE(c.find("    const double node_4 = 1.0*node_1 - 0.0 + 0.0*node_2"), std::string::npos) << c;
    EXPECT_NE(c.find("    return node_6;\n}\n"), std::string::npos) << c;
    // There are six nodes. If p were written once for s and again for t, a node_7 would appear.
    EXPECT_EQ(c.find("node_7"), std::string::npos) << c;
}

// LET takes pairs of a name and its expression, then the result as last argument, here node_3.
// Zero terms are kept here too, as the expansion tests' formulas do not.
TEST(FormulaExport, OneLetWithEveryNodeNamedOnce) {
    NodePool pool;
    const auto* p = pool.create(variableNode(1, 2, {1, 2, 3, 4, 5, 6}));
    const auto* q = pool.create(variableNode(2, 3, {-1, 0.5, -0.25, 0, 0, 1}));
    const auto* root = pool.create(joinNode(p, q, {0, 1, 1, 0, 0, -2}));
    EXPECT_EQ(networkAsCode(*root, 3, CodeForm::formula),
              "=LET(node_1, 2.0*X1 + 1.0 + 3.0*X2 + 4.0*X1*X1 + 5.0*X2*X2 + 6.0*X1*X2, "
              "node_2, 0.5*X2 - 1.0 - 0.25*X3 + 0.0*X2*X2 + 0.0*X3*X3 + 1.0*X2*X3, "
              "node_3, 1.0*node_1 + 0.0 + 1.0*node_2 + 0.0*node_1*node_1 + 0.0*node_2*node_2 - 2.0*node_1*node_2, "
              "node_3)\n");
}

// A network read from JSON may read variables beyond 16 bits.
TEST(CodeExport, NamesEveryVariableNumber) {
    // 40000 is above 32767, the largest signed 16-bit number. With e = 2 the square of the right
    // variable has a nonzero coefficient, so it appears in the expanded polynomial as well.
    const NetworkNode node{.a = 1, .e = 2, .leftVariable = 2, .rightVariable = 40000};
    // The value() call throws if the expansion is refused, which ends the test before an empty
    // result is used.
    const Polynomial expanded = expandNetwork(node).value();
    const struct {
        std::string text;
        const char* name;
    } cases[] = {
        {networkAsCode(node, 40000, CodeForm::c), "x[39999]*x[39999]"},
        {networkAsCode(node, 40000, CodeForm::c), "inputs X1..X40000 in x[0]..x[39999]"},
        {networkAsCode(node, 40000, CodeForm::python), "x[39999]*x[39999]"},
        {networkAsCode(node, 40000, CodeForm::formula), "X40000*X40000"},
        {polynomialAsCode(expanded, 40000, CodeForm::c), "morvale_power(x[39999], 2)"},
        {polynomialAsCode(expanded, 40000, CodeForm::python), "x[39999]**2"},
        {polynomialAsCode(expanded, 40000, CodeForm::formula), "X40000^2"},
    };
    for (const auto& c : cases) EXPECT_NE(c.text.find(c.name), std::string::npos) << c.text;
}

}  // namespace
}  // namespace morvale::test

namespace morvale::test {
namespace {

// Column names as analysts write them, none of them a valid name as it stands.
const ColumnNames awkwardNames{"stack loss", {"Air.Flow", "class", "node_1", "Air Flow"}};

TEST(InputNames, BecomeValidDistinctNamesOfEachLanguage) {
    // Air.Flow and Air Flow both turn into Air_Flow, so the later one gets _2. The keyword class
    // and the name node_1, which the exported code uses for its own nodes, get a trailing
    // underscore.
    EXPECT_EQ(inputIdentifiers(awkwardNames, NameRules::python),
              (std::vector<std::string>{"Air_Flow", "class_", "node_1_", "Air_Flow_2"}));
    // A1 and r would read as cell references. A leading digit gets an underscore in front, and é
    // is two bytes in UTF-8, each replaced by one underscore, hence __t__.
    EXPECT_EQ(inputIdentifiers({"y", {"A1", "2nd", "Temp", "r", "été"}}, NameRules::spreadsheet),
              (std::vector<std::string>{"A1_", "_2nd", "Temp", "r_", "__t__"}));
    // A spreadsheet's names are one in any case.
    EXPECT_EQ(inputIdentifiers({"y", {"a", "A", "node_1", "NODE_1", "r1c1"}}, NameRules::spreadsheet),
              (std::vector<std::string>{"a", "A_2", "node_1_", "NODE_1__2", "r1c1_"}));
    EXPECT_EQ(inputIdentifiers({"y", {"a", "A"}}, NameRules::python), (std::vector<std::string>{"a", "A"}));
    EXPECT_TRUE(inputIdentifiers({}, NameRules::python).empty());
}

// A name a spreadsheet would read as a cell (or a truth value) gets a
// trailing underscore; one that only resembles a cell keeps its spelling.
TEST(InputNames, SpreadsheetNamesThatReadAsCellsAreChanged) {
    // clang-format off
    const std::vector<std::string> cells{"A1", "xfd1048576", "Ab12", "R", "c", "R1C1", "rc", "R12C", "RC3", "TRUE",
                                         "false"};
    // Near misses: ABCD1 has four letters before the row, A has no row, and A1B, R1X, RC1A and
    // R1C1C go on after what could be a reference.
    const std::vector<std::string> others{"ABCD1", "A", "A1B", "R1X", "RC1A", "R1C1C", "TRUEX", "x_1", "_1"};
    // clang-format on
    for (const std::string& name : cells)
        EXPECT_EQ(inputIdentifiers({"y", {name}}, NameRules::spreadsheet), std::vector<std::string>{name + "_"})
            << name;
    for (const std::string& name : others)
        EXPECT_EQ(inputIdentifiers({"y", {name}}, NameRules::spreadsheet), std::vector<std::string>{name}) << name;
}

// Called by keyword, the named parameters give what the network computes.
TEST(PythonExport, NamedParametersGiveTheBits) {
    if (!havePython()) GTEST_SKIP() << "python3 is not installed";
    const ExportedNetwork network;
    const std::string code = networkAsCode(*network.root, 4, CodeForm::python, awkwardNames);
    EXPECT_NE(code.find("def morvale_predict(Air_Flow, class_, node_1_, Air_Flow_2):"), std::string::npos) << code;
    EXPECT_NE(code.find("Air_Flow (Air.Flow), class_ (class), node_1_ (node_1), Air_Flow_2 (Air Flow)"),
              std::string::npos);
    // Keeps the exported function as _named, then defines morvale_predict again with one list
    // argument, the form runPython calls. The arguments are passed in reverse order, so the result
    // is right only if the keywords bind by name.
    const std::string byKeyword = code +
                                  "\n_named = morvale_predict\n\n\ndef morvale_predict(x):\n"
                                  "    return _named(Air_Flow_2=x[3], node_1_=x[2], class_=x[1], Air_Flow=x[0])\n";
    const std::vector<InputRow> rows = randomRows(50, 4);
    std::vector<std::vector<double>> inputs;
    for (const InputRow& row : rows) inputs.emplace_back(row.begin() + 1, row.begin() + 5);
    const std::vector<std::string> results = runPython(byKeyword, inputs);
    ASSERT_EQ(results.size(), rows.size()) << (results.empty() ? "" : results.back());
    NodeEvaluator evaluator(*network.root);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(results[i], doubleBytes(evaluator.evaluate(rows[i])));
}

// In C the names are only listed in the comment, and the parameter stays x[]. In a formula they
// replace X1 to X4, and Air.Flow keeps its dot, unlike in Python.
TEST(CodeExport, NamesInEachForm) {
    const ExportedNetwork network;
    const std::string c = networkAsCode(*network.root, 4, CodeForm::c, awkwardNames);
    EXPECT_NE(c.find("of stack loss; inputs X1..X4 in x[0]..x[3].\n     x[0] Air.Flow\n     x[1] class\n"),
              std::string::npos)
        << c;
    EXPECT_NE(c.find("double morvale_predict(const double x[])"), std::string::npos);
    const std::string formula = networkAsCode(*network.root, 4, CodeForm::formula, awkwardNames);
    EXPECT_NE(formula.find("*Air.Flow*Air.Flow"), std::string::npos) << formula;
    EXPECT_EQ(formula.find("X1"), std::string::npos);
    // Without names, the code is as it always was.
    EXPECT_EQ(networkAsCode(*network.root, 4, CodeForm::python, {}), networkAsCode(*network.root, 4, CodeForm::python));
}

}  // namespace
}  // namespace morvale::test
