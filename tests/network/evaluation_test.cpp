/*
 * Checks the two ways of computing a network's output, the function evaluateNode and the class
 * NodeEvaluator. Networks are built from the bottom up, with variableNode reading two variables of
 * the row and joinNode taking two existing nodes, and the larger ones live in a NodePool declared
 * ahead of what points into it. Small cases have outputs worked out by hand, and the large one is
 * compared with a plain recursive evaluation. Results are mostly compared exactly, because sharing
 * a node or skipping a repeated visit must not change the rounding.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <stdexcept>
#include <vector>

#include "network/evaluator.h"
#include "network/node_pool.h"
#include "network_support.h"

namespace morvale {
namespace {

using test::joinNode;
using test::recursiveEvaluate;
using test::variableNode;

// Values go in from index 1, since variables are numbered from 1. Slot 0 and the variables not
// given stay zero, so a node may name a variable beyond the list.
InputRow rowOf(std::initializer_list<double> values) {
    InputRow row{};
    int v = 1;
    for (double value : values) row[v++] = value;
    return row;
}

// The coefficients go with 1, u, v, u*u, v*v and u*v in that order. For u = 1 and v = 2 that is 1
// + 2 + 6 + 4 + 20 + 12 = 45. These numbers are exact in binary, so equality is the right check.
TEST(EvaluateNode, FirstLayerNodeIsItsPolynomialOfTwoVariables) {
    const NetworkNode node = variableNode(1, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(evaluateNode(node, rowOf({1, 2})), 45.0);
    EXPECT_EQ(evaluateNode(node, rowOf({-1, 0.5})), 1 - 2 + 1.5 + 4 + 1.25 - 3);
}

// The row holds only four values, so variable 7 reads as zero. The inputs must be finite, because
// an infinite one times a zero coefficient would give NaN instead of nothing.
TEST(EvaluateNode, ConstantNodeGivesItsConstant) {
    const NetworkNode node = variableNode(3, 7, {2.5, 0, 0, 0, 0, 0});
    for (double value : {0.0, -3.0, 1e6}) EXPECT_EQ(evaluateNode(node, rowOf({value, value, value, value})), 2.5);
}

// The network names variables 1, 2 and 4. Variable 3, those above 4 and the unused slot 0 are then
// changed, and the output must stay identical.
TEST(EvaluateNode, ReadsOnlyTheVariablesItsNodesName) {
    NodePool pool;
    const NetworkNode* low = pool.create(variableNode(2, 4, {0.5, 1, -1, 0.25, 0.125, 2}));
    const NetworkNode* high = pool.create(variableNode(1, 4, {1, 2, 3, 0, 0, 1}));
    const NetworkNode* root = pool.create(joinNode(low, high, {0, 1, 1, 0.5, 0, 0.25}));
    InputRow row = rowOf({1.5, -2, 9, 3});
    const double expected = evaluateNode(*root, row);
    row[3] = -77;
    for (int v = 5; v <= maxVariables; ++v) row[v] = 1e9;
    row[0] = 1e9;
    EXPECT_EQ(evaluateNode(*root, row), expected);
}

// A vector of 31 elements has indices 0 to 30, so variable 30 is just present and the result is 1
// + 1 + 1 = 3. One element fewer and the row must be refused rather than read past its end.
TEST(NodeEvaluator, RefusesARowWithoutAVariableOfTheNetwork) {
    NodePool pool;
    NodeEvaluator evaluator(*pool.create(variableNode(2, 30, {1, 1, 1, 0, 0, 0})));
    std::vector<double> row(31, 1.0);
    EXPECT_EQ(evaluator.evaluate(row), 3.0);
    row.pop_back();
    EXPECT_THROW(evaluator.evaluate(row), std::out_of_range);
}

TEST(EvaluateNode, SharedInputActsAsTwoCopies) {
    NodePool pool;
    const std::array<double, 6> sharedCoefficients{0.5, 1.5, -2, 0.25, 1, -0.5};
    const NetworkNode* shared = pool.create(variableNode(1, 2, sharedCoefficients));
    const NetworkNode* copyA = pool.create(variableNode(1, 2, sharedCoefficients));
    const NetworkNode* copyB = pool.create(variableNode(1, 2, sharedCoefficients));
    const std::array<double, 6> otherCoefficients{1, -1, 2, 0, 0.5, 0};
    const NetworkNode* other = pool.create(variableNode(2, 3, otherCoefficients));
    const NetworkNode* otherA = pool.create(variableNode(2, 3, otherCoefficients));
    const NetworkNode* otherB = pool.create(variableNode(2, 3, otherCoefficients));
    const std::array<double, 6> upperLeft{0.1, 0.7, -0.3, 0.05, 0.02, 0.4};
    const std::array<double, 6> upperRight{1, 0.5, 0.5, 0, 0, 0.1};
    const NetworkNode* left = pool.create(joinNode(shared, other, upperLeft));
    // The shared nodes enter here in the opposite order to the left node, so each serves once as
    // first input and once as second.
    const NetworkNode* right = pool.create(joinNode(other, shared, upperRight));
    const NetworkNode* leftCopy = pool.create(joinNode(copyA, otherA, upperLeft));
    const NetworkNode* rightCopy = pool.create(joinNode(otherB, copyB, upperRight));
    const NetworkNode* sharing = pool.create(joinNode(left, right, {0, 1, 2, 0.5, 0.25, 1}));
    const NetworkNode* separate = pool.create(joinNode(leftCopy, rightCopy, {0, 1, 2, 0.5, 0.25, 1}));
    const InputRow row = rowOf({0.3, -1.2, 2.5});
    EXPECT_EQ(evaluateNode(*sharing, row), evaluateNode(*separate, row));
    // A shared node counts once: two first-layer nodes, two joins and the root make 5. With
    // separate copies there are four first-layer nodes, hence 7.
    EXPECT_EQ(NodeEvaluator(*sharing).nodeCount(), 5u);
    EXPECT_EQ(NodeEvaluator(*separate).nodeCount(), 7u);
}

// Twenty layers of six nodes, node i on nodes i and i+1 (cyclically) of the
// layer below, so that nodes are shared: the definition visits 2^19
// first-layer nodes, the evaluator each reachable node once. Every node is
// checked as a root, since the deep ones damp the rounding of the shallow ones.
TEST(NodeEvaluator, AgreesToTheBitWithTheRecursiveDefinitionOnADeepSharedNetwork) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coefficient(-0.6, 0.6);
    auto coefficients = [&] {
        // A braced list is evaluated from left to right, so the draws fall to the coefficients in
        // a fixed order. Quartering the second-degree coefficients limits growth as outputs are
        // squared again from layer to layer.
        return std::array<double, 6>{coefficient(random),     coefficient(random),     coefficient(random),
                                     coefficient(random) / 4, coefficient(random) / 4, coefficient(random) / 4};
    };
    constexpr int width = 6;
    constexpr int layers = 20;
    NodePool pool;
    std::vector<const NetworkNode*> all;
    std::vector<const NetworkNode*> layer;
    // The second variable always differs from the first: i = 0 gives variables 1 and 3, i = 4
    // gives 5 and 2, and i = 5 gives 6 and 3.
    for (int i = 0; i < width; ++i) layer.push_back(pool.create(variableNode(i + 1, (i + 1) % 5 + 2, coefficients())));
    all = layer;
    // Stops at level 19, because the root made after the loop is level 20.
    for (int level = 2; level < layers; ++level) {
        std::vector<const NetworkNode*> next;
        for (std::size_t i = 0; i < layer.size(); ++i) {
            next.push_back(pool.create(joinNode(layer[i], layer[(i + 1) % layer.size()], coefficients())));
        }
        layer = next;
        all.insert(all.end(), layer.begin(), layer.end());
    }
    // Nodes 0 and 3 rest on 0, 1 and 3, 4 of the level below, with none in common, and those four
    // reach all six one level further down. The count is therefore 1 + 2 + 4 + 6 * 17 = 109.
    const NetworkNode* root = pool.create(joinNode(layer[0], layer[3], coefficients()));
    all.push_back(root);
    ASSERT_EQ(root->level, layers);
    // Reachable: the root, 2 and 4 nodes of the two levels below it, then all six.
    EXPECT_EQ(NodeEvaluator(*root).nodeCount(), static_cast<std::size_t>(1 + 2 + 4 + width * (layers - 3)));

    std::uniform_real_distribution<double> value(-2, 2);
    std::vector<InputRow> rows(4);
    for (InputRow& row : rows)
        for (int v = 1; v <= maxVariables; ++v) row[v] = value(random);
    for (const NetworkNode* node : all) {
        // One evaluator serves all four rows, so a value left over from an earlier row would show
        // up as a difference.
        NodeEvaluator evaluator(*node);
        for (const InputRow& row : rows) {
            // Comparing bit patterns tells 0.0 from -0.0 and lets identical NaNs match, neither of
            // which == on doubles does.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(evaluator.evaluate(row)),
                      std::bit_cast<std::uint64_t>(recursiveEvaluate(*node, row)))
                << "level " << node->level;
        }
    }
}

}  // namespace
}  // namespace morvale
