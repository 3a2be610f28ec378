/*
 * Checks the JSON form of a network in both directions: what the writer puts out must parse back
 * to the same counts, nodes, bounds and names, and faulty texts must be refused with an exact
 * reason. The helpers written and read wrap the two directions, and round trips compare the text
 * of a second writing with the first. One small valid document serves both sides: it is read as it
 * stands, and edited copies of it carry the bounds or a single fault. Two parameterized suites run
 * over tables, one of faulty edits and one of extreme counts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>

#include "netfile/network_json.h"
#include "network/evaluator.h"
#include "support/example_network.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

// Passes no names, so texts compared through this helper cover counts and nodes but not column
// names.
std::string written(const NetworkNode& root, const NetworkCounts& counts) {
    std::ostringstream out;
    writeNetworkJson(out, root, counts);
    return out.str();
}

// The network of a text the test means to be valid.
StoredNetwork read(const std::string& text) {
    NetworkReading reading = parseNetworkJson(text);
    // ASSERT works only in functions that return void, so a refusal is recorded here and the test
    // goes on with the network it got.
    EXPECT_EQ(reading.reason, "");
    // The network is a member of a local, which a plain return would copy; the move hands over the
    // nodes together with the root that points to them.
    return std::move(reading.network);
}

TEST(JsonNetwork, RoundTripKeepsEveryNodeAndEveryBit) {
    Harness h;
    buildExampleNetwork(h, "mtcars.dat", 22, 8);
    const NetworkNode& root = *h.ws->network.root;
    const NetworkCounts counts{h.ws->data.variableCount, h.ws->data.observationCount, h.ws->data.trainingCount};
    const std::string text = written(root, counts);
    const StoredNetwork stored = read(text);
    EXPECT_EQ(stored.counts.variableCount, 10);
    EXPECT_EQ(stored.counts.observationCount, 32);
    EXPECT_EQ(stored.counts.trainingCount, 22);
    // Writing the copy again must give the same text, so a coefficient, count or input changed in
    // reading shows up here.
    EXPECT_EQ(written(*stored.root, stored.counts), text);
    EXPECT_EQ(evaluationOrder(*stored.root).size(), evaluationOrder(root).size());
    NodeEvaluator original(root), copy(*stored.root);
    // Observations count from 1. The loop covers all 32, so the ten beyond the 22 for training are
    // compared too.
    for (int i = 1; i <= 32; ++i) {
        const std::span<const double> row = h.ws->data.x[i];
        // Comparing bits is stricter than comparing doubles: 0.0 and -0.0 would be equal as
        // numbers but differ here.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(copy.evaluate(row)),
                  std::bit_cast<std::uint64_t>(original.evaluate(row)));
    }
}

// The tests below edit this text by searching for pieces of it, so its spacing and wording must
// stay in step with their tables. The last node is the output. Its inputs [1, 0] name the nodes in
// reverse order, so a reader that swapped left and right would be noticed, and -0.0 and 1e-300 are
// values that careless number handling would lose.
constexpr const char* valid = R"({
  "format": "morvale network",
  "version": 1,
  "variableCount": 3,
  "observationCount": 20,
  "trainingCount": 15,
  "nodes": [
    {"level": 1, "variables": [1, 2], "coefficients": [0.1, 1, 2, 3, 4, 5]},
    {"level": 1, "variables": [2, 3], "coefficients": [-0.0, 1e-300, 2, 3, 4, 5]},
    {"level": 2, "inputs": [1, 0], "coefficients": [1, 2, 3, 4, 5, 6]}
  ]
})";

TEST(JsonNetwork, ReadsTheDocumentedForm) {
    const StoredNetwork stored = read(valid);
    ASSERT_NE(stored.root, nullptr);
    EXPECT_EQ(stored.root->level, 2);
    // Inputs [1, 0] make nodes[1], on X2 and X3, the left input and nodes[0], on X1 and X2, the
    // right one.
    EXPECT_EQ(stored.root->left->rightVariable, 3);
    EXPECT_EQ(stored.root->right->leftVariable, 1);
    EXPECT_EQ(stored.root->right->a, 0.1);
    EXPECT_EQ(stored.root->left->b, 1e-300);
    // -0.0 compares equal to 0.0, so the sign has to be asked for by itself.
    EXPECT_TRUE(std::signbit(stored.root->left->a));
    // A node without a "bounds" member is not clipped.
    EXPECT_FALSE(stored.root->range.bounded());
}

// A clipped node's bounds are read, kept in every evaluation and written back.
TEST(JsonNetwork, BoundsAreReadAppliedAndWrittenBack) {
    std::string text = valid;
    // This list of coefficients occurs once in the document, in the output node, so the bounds go
    // to the root and the first-level nodes stay unclipped.
    const std::string root = "\"coefficients\": [1, 2, 3, 4, 5, 6]";
    text.replace(text.find(root), root.size(), root + ", \"bounds\": [-1.5, 2.25]");
    const StoredNetwork stored = read(text);
    EXPECT_EQ(stored.root->range.low, -1.5);
    EXPECT_EQ(stored.root->range.high, 2.25);
    // X variables are numbered from 1, so three of them take four elements, with X1 at index 1.
    const double far[] = {0, 100, 100, 100}, near[] = {0, 0, 0, 0};
    // With the X variables at 100 the polynomial goes far above the high bound, and the result is
    // the bound itself.
    EXPECT_EQ(NodeEvaluator(*stored.root).evaluate(far), 2.25);
    // With the X variables at 0 the first-level nodes give their constant terms, -0.0 and 0.1. The
    // root's value then lies between the bounds and must come out unchanged.
    EXPECT_EQ(NodeEvaluator(*stored.root).evaluate(near),
              nodePolynomial(*stored.root, 0.0, 0.1));  // inputs [1, 0]: n2 from the second node
    EXPECT_NE(written(*stored.root, stored.counts).find("\"bounds\": [-1.5, 2.25]"), std::string::npos);
}

TEST(JsonNetwork, NamesAreWrittenAfterTheCountsAndReadBack) {
    const StoredNetwork unnamed = read(valid);
    // One name per X variable, three to match the count. The quotes in the output name must be
    // escaped in writing and restored in reading.
    const ColumnNames names{"stack \"loss\"", {"Air.Flow", "Water Temp", "Acid"}};
    std::ostringstream out;
    writeNetworkJson(out, *unnamed.root, unnamed.counts, names);
    // The order of members is part of the check: the names stand between the counts and the nodes.
    EXPECT_NE(out.str().find("\"trainingCount\": 15,\n  \"outputName\": \"stack \\\"loss\\\"\",\n"
                             "  \"variableNames\": [\"Air.Flow\", \"Water Temp\", \"Acid\"],\n  \"nodes\""),
              std::string::npos)
        << out.str();
    EXPECT_EQ(read(out.str()).names, names);
    EXPECT_TRUE(unnamed.names.empty());
}

// One edit that breaks the valid document, with the complete reason expected. The test compares
// the whole reason, so a change in the parser's wording has to be made here as well.
struct BadDocument {
    const char* change;       // text replaced in the valid document ...
    const char* replacement;  // ... by this
    const char* message;
};

class JsonNetworkRefuses : public testing::TestWithParam<BadDocument> {};

TEST_P(JsonNetworkRefuses, WithTheReasonAndThePlace) {
    const BadDocument& c = GetParam();
    std::string text = valid;
    const auto at = text.find(c.change);
    // Without this stop, a piece of text no longer in the valid document would make the replace
    // below throw instead of naming the case.
    ASSERT_NE(at, std::string::npos) << c.change;
    text.replace(at, std::string_view(c.change).size(), c.replacement);
    const NetworkReading reading = parseNetworkJson(text);
    EXPECT_EQ(reading.reason, c.message);
    // A refusal leaves no part of a network behind, even when the fault is in nodes[2], after two
    // good nodes.
    EXPECT_EQ(reading.network.root, nullptr);
    EXPECT_EQ(reading.network.nodes.liveCount(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryRule, JsonNetworkRefuses,
    testing::Values(
        BadDocument{"\"version\": 1,", "\"version\": 1",
                    "line 4, column 17: syntax error while parsing object - unexpected string literal; expected '}'"},
        BadDocument{"]\n}", "]\n} x",
                    "line 12, column 3: syntax error while parsing value - invalid literal; last read: \"6]}<U+000A>  "
                    "]<U+000A>} x\"; expected end of input"},
        BadDocument{"\"morvale network\"", "\"other\"", "format: must be \"morvale network\""},
        BadDocument{"\"version\": 1", "\"version\": 2", "version: must be 1"},
        BadDocument{"\"version\": 1,", "\"version\": 1, \"extra\": 0,", "the document: unknown member \"extra\""},
        BadDocument{"\"variableCount\": 3,", "", "variableCount: \"variableCount\" is missing"},
        BadDocument{"\"variableCount\": 3", "\"variableCount\": 1",
                    "variableCount: must be between 2 and 2147483647, not 1"},
        BadDocument{"\"variableCount\": 3", "\"variableCount\": 2147483648",
                    "variableCount: must be between 2 and 2147483647, not 2147483648"},
        BadDocument{"\"observationCount\": 20", "\"observationCount\": 2147483648",
                    "observationCount: must be between 0 and 2147483647, not 2147483648"},
        BadDocument{"\"observationCount\": 20", "\"observationCount\": 18446744073709551615",
                    "observationCount: must be between 0 and 2147483647, not 18446744073709551615"},
        BadDocument{"\"trainingCount\": 15", "\"trainingCount\": 21",
                    "trainingCount: must be between 0 and 20, not 21"},
        BadDocument{"\"observationCount\": 20", "\"observationCount\": 20.0",
                    "observationCount: must be a whole number"},
        BadDocument{"\"nodes\": [", "\"nodes\": [], \"x\": [", "the document: unknown member \"x\""},
        BadDocument{"[1, 2], \"coefficients\": [0.1, 1, 2, 3, 4, 5]", "[1, 2], \"coefficients\": [0.1, 1, 2, 3, 4]",
                    "nodes[0].coefficients: must be a list of six numbers"},
        BadDocument{"[0.1, 1, 2, 3, 4, 5]", "[0.1, 1, 2, \"3\", 4, 5]", "nodes[0].coefficients[3]: must be a number"},
        BadDocument{"[0.1, 1, 2, 3, 4, 5]", "[0.1, 1, 2, 3, 4, 5], \"bounds\": [1]",
                    "nodes[0].bounds: must be a list of two numbers, low and high"},
        BadDocument{"[0.1, 1, 2, 3, 4, 5]", "[0.1, 1, 2, 3, 4, 5], \"bounds\": [2, 1]",
                    "nodes[0].bounds: must be finite, low not above high"},
        BadDocument{"[1, 2, 3, 4, 5, 6]", "[1, 2, 3, 4, 5, 6], \"bounds\": [0, \"1\"]",
                    "nodes[2].bounds: must be a list of two numbers, low and high"},
        BadDocument{"[0.1, 1, 2, 3, 4, 5]", "[0.1, 1, 2, 3, 4, 1e999]", "number overflow parsing '1e999'"},
        BadDocument{"\"variables\": [1, 2]", "\"variables\": [2, 1]",
                    "nodes[0].variables: the first X variable must come before the second"},
        BadDocument{"\"variables\": [2, 3]", "\"variables\": [2, 4]",
                    "nodes[1].variables[1]: must be between 1 and 3, not 4"},
        BadDocument{"\"variables\": [2, 3]", "\"inputs\": [2, 3]", "nodes[1]: unknown member \"inputs\""},
        BadDocument{"\"inputs\": [1, 0]", "\"inputs\": [1, 1]", "nodes[2].inputs: must name two different nodes"},
        BadDocument{"\"inputs\": [1, 0]", "\"inputs\": [1, 2]", "nodes[2].inputs[1]: must be between 0 and 1, not 2"},
        BadDocument{"\"inputs\": [1, 0]", "\"inputs\": [1]", "nodes[2].inputs: must be a list of two whole numbers"},
        BadDocument{"{\"level\": 2, \"inputs\"", "{\"level\": 3, \"inputs\"",
                    "nodes[2].inputs: must name two nodes of level 2"},
        BadDocument{"{\"level\": 1, \"variables\": [1, 2]", "{\"level\": 2, \"inputs\": [0, 1]",
                    "nodes[0].inputs: the first node must be of level 1"},
        BadDocument{"{\"level\": 2, \"inputs\": [1, 0], \"coefficients\": [1, 2, 3, 4, 5, 6]}",
                    "{\"level\": 2, \"inputs\": [1, 0], \"coefficients\": [1, 2, 3, 4, 5, 6]},\n"
                    "    {\"level\": 1, \"variables\": [1, 3], \"coefficients\": [1, 2, 3, 4, 5, 6]}",
                    "nodes: 3 node(s) are not inputs of the last node, the output"},
        BadDocument{"{\"level\": 1, \"variables\": [1, 2]", "{\"variables\": [1, 2]", "nodes[0]: \"level\" is missing"},
        BadDocument{"\"nodes\": [", "\"nodes\": [], \"old\": [", "the document: unknown member \"old\""},
        BadDocument{"\"trainingCount\": 15,", "\"trainingCount\": 15, \"outputName\": \"y\",",
                    "the document: \"outputName\" and \"variableNames\" come together"},
        BadDocument{"\"trainingCount\": 15,",
                    "\"trainingCount\": 15, \"outputName\": \"y\", \"variableNames\": [\"a\", \"b\"],",
                    "variableNames: must be a list of variableCount names"},
        BadDocument{"\"trainingCount\": 15,",
                    "\"trainingCount\": 15, \"outputName\": \"y\", \"variableNames\": [\"a\", \"b\", \"a\"],",
                    "variableNames[2]: names an X variable named before"},
        BadDocument{"\"trainingCount\": 15,",
                    "\"trainingCount\": 15, \"outputName\": \"\", \"variableNames\": [\"a\", \"b\", \"c\"],",
                    "outputName: must be a name, a string of one character or more"}),
    [](const testing::TestParamInfo<BadDocument>& info) { return "case" + std::to_string(info.index); });
// clang-format on

struct CountsCase {
    // Also the source of the test's name, through NamedBySentence.
    const char* name;
    NetworkCounts counts;
    std::int32_t left, right;  // the X variables of one first-level node
};

class JsonNetworkCounts : public testing::TestWithParam<CountsCase> {};

// Counts of any size a network can be built on, beyond what the menus hold.
TEST_P(JsonNetworkCounts, ReadBackAsWritten) {
    // Builds a network of three nodes on the stack, writes it, reads it back and writes it again.
    // The nodes point to each other as locals, which is enough because the text is finished before
    // they go.
    const CountsCase& c = GetParam();
    const NetworkNode wide{.a = 1, .b = 2, .leftVariable = c.left, .rightVariable = c.right};
    // X1 and X2 exist even with the smallest count of two. In that case both first-level nodes use
    // the same variables, which is accepted: inputs must be different nodes, not nodes on
    // different variables.
    const NetworkNode first{.c = 3, .leftVariable = 1, .rightVariable = 2};
    const NetworkNode root{.d = 4, .kind = NodeKind::twoNodes, .left = &wide, .right = &first, .level = 2};
    const std::string text = written(root, c.counts);
    const StoredNetwork stored = read(text);
    EXPECT_EQ(stored.counts, c.counts);
    EXPECT_EQ(stored.root->left->leftVariable, c.left);
    EXPECT_EQ(stored.root->left->rightVariable, c.right);
    EXPECT_EQ(written(*stored.root, stored.counts), text);
}

// 2147483647, the upper limit named in the refusals above: this count must be read, while
// 2147483648 is refused.
constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BeyondTheMenus, JsonNetworkCounts,
    testing::Values(CountsCase{"thirty variables and a hundred thousand observations", {30, 100000, 66666}, 25, 30},
                    CountsCase{"the largest counts", {largest, largest, largest}, 1, largest},
                    CountsCase{"the smallest counts", {2, 0, 0}, 1, 2}),
    NamedBySentence{});
// clang-format on

TEST(JsonNetwork, RefusesAnEmptyNodeListAndAnEmptyText) {
    // The table above also empties the list, but with an unknown member beside it, and there the
    // unknown member is the reason given. Here nothing else is wrong, so the empty list is
    // reported.
    EXPECT_EQ(parseNetworkJson(R"({"format": "morvale network", "version": 1, "variableCount": 2, "observationCount": 9,
                         "trainingCount": 6, "nodes": []})")
                  .reason,
              "nodes: must be a list of at least one node");
    // An empty text fails as JSON before any member can be looked at, so the reason gives a line
    // and column instead of a member's name.
    EXPECT_EQ(parseNetworkJson("").reason,
              "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
              "literal");
}

}  // namespace
}  // namespace morvale::test
