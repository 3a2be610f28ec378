/*
 * Runs inputImportance on small hand-built networks and checks which inputs it reports, how many
 * nodes it counts for each and how far the RMSE rises. Tables come from makeDataSet, networks from
 * single nodes or a NodePool, and the results are also turned into text by inputImportanceText.
 */
#include "analysis/input_importance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "network/network_support.h"
#include "network/node_pool.h"

namespace morvale::test {
namespace {

// Y = X1 exactly; X2 and X3 are noise the network may or may not take.
std::unique_ptr<DataSet> yIsX1() {
    std::vector<Observation> rows;
    // A row holds Y first, then X1 to X3; r = 3 gives {3, 3, 1, 1}.
    for (int r = 0; r < 20; ++r) rows.push_back({double(r), double(r), double((r * 7) % 5), double((r * 3) % 4)});
    return makeDataSet(rows, 10);
}

TEST(InputImportance, AVariableTheOutputFollowsMattersAndOneItIgnoresDoesNot) {
    // The node takes X1 and X2 but its output is X1 alone; X3 is not taken.
    const NetworkNode node = variableNode(1, 2, {0, 1, 0, 0, 0, 0});
    const auto data = yIsX1();
    const auto inputs = inputImportance(*data, node, {11, 20});
    // X3 gets no entry at all because no node takes it, while X2 is taken and listed with an
    // increase of exactly 0.
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].variable, 1);
    EXPECT_EQ(inputs[0].nodeCount, 1);
    EXPECT_GT(inputs[0].rmseIncrease, 1);
    EXPECT_EQ(inputs[1].variable, 2);
    EXPECT_EQ(inputs[1].rmseIncrease, 0);
}

TEST(InputImportance, NodesAreCountedOnceHoweverManyPathsReachThem) {
    NodePool pool;
    const NetworkNode* p = pool.create(variableNode(1, 2, {0, 1, 0, 0, 0, 0}));
    const NetworkNode* q = pool.create(variableNode(1, 3, {0, 0, 1, 0, 0, 0}));
    const NetworkNode* a = pool.create(joinNode(p, q, {0, 1, 0, 0, 0, 0}));
    // This node takes p twice and the other join takes it once more, so three paths lead to p, yet
    // it adds just one to the count of X1.
    const NetworkNode* b = pool.create(joinNode(p, p, {0, 0.5, 0.5, 0, 0, 0}));
    const NetworkNode* root = pool.create(joinNode(a, b, {0, 0.5, 0.5, 0, 0, 0}));
    const auto inputs = inputImportance(*yIsX1(), *root, {11, 20});
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0].nodeCount, 2);  // p and q
    EXPECT_EQ(inputs[1].nodeCount, 1);
    EXPECT_EQ(inputs[2].nodeCount, 1);
}

TEST(InputImportance, TheSeedFixesTheFiguresAndNoRowsGiveNone) {
    const NetworkNode node = variableNode(1, 2, {0, 1, 0.5, 0, 0, 0});
    const auto data = yIsX1();
    const auto first = inputImportance(*data, node, {11, 20}, 7);
    EXPECT_EQ(first[0].rmseIncrease, inputImportance(*data, node, {11, 20}, 7)[0].rmseIncrease);
    EXPECT_NE(first[0].rmseIncrease, inputImportance(*data, node, {11, 20}, 8)[0].rmseIncrease);
    // The range 21..20 is empty: the node count still comes from the network, but the RMSE figure
    // is NaN.
    const auto none = inputImportance(*data, node, {21, 20});
    EXPECT_EQ(none[0].nodeCount, 1);
    EXPECT_TRUE(std::isnan(none[0].rmseIncrease));
}

TEST(InputImportance, TextNamesTheInputs) {
    const std::vector<InputImportance> inputs{{1, 3, 0.125}, {4, 1, std::nan("")}};
    EXPECT_EQ(inputImportanceText(inputs, {"Volume", {"Girth", "Height", "Age", "Bark"}}),
              "input              nodes  RMSE increase\n"
              "Girth                  3          0.125\n"
              "Bark                   1            n/a\n");
    // The header is 39 characters and a newline, so the first row starts at 40; without names the
    // input is called X2.
    EXPECT_EQ(inputImportanceText({{2, 1, 2}}, {}).substr(40), "X2                     1              2\n");
}

}  // namespace
}  // namespace morvale::test
