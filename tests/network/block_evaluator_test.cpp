/*
 * Checks that evaluating a network over blocks of rows gives exactly the bits of NodeEvaluator,
 * which takes one row at a time. The tests share one small network that mixes the node kinds and
 * rows drawn from a fixed seed, with NaN and infinities placed among them. expectSameBits runs the
 * row evaluator on the same cells and compares outputs by bit pattern. Partial evaluation depends
 * on order: the node values are taken first, then one column changes, and only the marked nodes
 * are computed again.
 */
#include "network/block_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "network/evaluator.h"
#include "network/node_pool.h"
#include "network_support.h"

namespace morvale {
namespace {

using test::bits;
using test::joinNode;
using test::variableNode;

constexpr int variables = 4;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A network with every node kind: first-layer nodes, one shared by two
// parents, one taking a variable twice, a clipped node and a clipped root.
struct MixedNetwork {
    // The nodes live in the pool and root points into it, so the two are kept in one object.
    NodePool pool;
    const NetworkNode* root = nullptr;
    MixedNetwork() {
        const NetworkNode* a = pool.create(variableNode(1, 2, {0.5, 1, -1, 0.25, 0.125, 2}));
        // Variable 3 is both the left and the right input.
        const NetworkNode* b = pool.create(variableNode(3, 3, {1, 2, 3, -0.5, 0, 1}));
        NetworkNode clipped = variableNode(2, 4, {0.1, 3, -2, 1, 1, -1});
        // Outputs of this node are held within -1.5 and 2.5, so its parent bc reads clipped
        // values.
        clipped.range = {-1.5, 2.5};
        const NetworkNode* c = pool.create(clipped);
        const NetworkNode* ab = pool.create(joinNode(a, b, {0, 1, 1, 0.5, 0, 0.25}));
        // The second parent of b, whose value therefore has to remain available after ab is
        // computed.
        const NetworkNode* bc = pool.create(joinNode(b, c, {0.3, -1, 0.5, 0.01, 0.02, -0.03}));
        NetworkNode top = joinNode(ab, bc, {1, 0.5, 0.5, 0.001, -0.002, 0.003});
        top.range = {-50, 80};
        root = pool.create(top);
    }
};

// Rows of x1..x4 after a column 0, with NaN and infinities scattered in.
std::vector<double> hostileRows(std::size_t count) {
    // A fixed seed, so repeated calls with the same count give the same cells.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-3, 3);
    std::vector<double> cells(count * (variables + 1));
    for (double& cell : cells) cell = value(random);
    // Row 3 gets its NaN in x4, since 3 % 4 = 3, and row 20 in x1. A step of 17 moves on one
    // variable each time, so all four are reached.
    for (std::size_t r = 3; r < count; r += 17) cells[r * (variables + 1) + 1 + r % variables] = nan;
    // Row 5 gets +infinity in x2 and row 28 gets -infinity in x1; the sign follows from whether
    // the row number is odd.
    for (std::size_t r = 5; r < count; r += 23) cells[r * (variables + 1) + 1 + r % variables] = r % 2 ? inf : -inf;
    return cells;
}

void expectSameBits(const std::vector<double>& cells, const NetworkNode& root, std::span<const double> outputs) {
    NodeEvaluator reference(root);
    constexpr std::size_t width = variables + 1;
    for (std::size_t r = 0; r < outputs.size(); ++r) {
        const double expected = reference.evaluate(std::span(cells).subspan(r * width, width));
        // Comparing with == would fail on NaN, which differs from itself, and would let 0.0 pass
        // for -0.0.
        ASSERT_EQ(bits(outputs[r]), bits(expected)) << "row " << r;
    }
}

// Row counts below, at and either side of a block's end.
TEST(BlockEvaluator, AgreesToTheBitWithTheRowEvaluator) {
    const MixedNetwork network;
    // 700 rows make two full blocks of 256 and a last one of 188.
    for (const std::size_t count : {0U, 1U, 255U, 256U, 257U, 700U}) {
        SCOPED_TRACE(count);
        const std::vector<double> cells = hostileRows(count);
        BlockEvaluator evaluator(*network.root);
        // In order: the cells, the doubles from one row to the next, the columns in a row, the
        // rows, and the variable that the first column holds.
        const RowMajorRows rows{cells.data(), variables + 1, variables + 1, count, 0};
        expectSameBits(cells, *network.root, evaluator.evaluate(rows));
        const std::vector<double> values = evaluator.nodeValues(rows);
        // Values are stored node after node, count of them for each, with the root last; its part
        // is therefore the output.
        expectSameBits(cells, *network.root, std::span(values).last(count));
    }
}

TEST(BlockEvaluator, ReadsColumnsThatStartAtAnyVariable) {
    const MixedNetwork network;
    constexpr std::size_t count = 300;
    const std::vector<double> cells = hostileRows(count);
    std::vector<double> withoutColumn0;
    for (std::size_t r = 0; r < count; ++r)
        for (std::size_t v = 1; v <= variables; ++v) withoutColumn0.push_back(cells[r * (variables + 1) + v]);
    // Without column 0 the first cell of a row is x1, hence the starting variable 1 and a row
    // width of 4.
    const RowMajorRows rows{withoutColumn0.data(), variables, variables, count, 1};
    expectSameBits(cells, *network.root, BlockEvaluator(*network.root).evaluate(rows));
}

TEST(BlockEvaluator, RefusesRowsWithoutAVariableOfTheNetwork) {
    const MixedNetwork network;
    const std::vector<double> cells = hostileRows(10);
    BlockEvaluator evaluator(*network.root);
    // Four columns from variable 0 end at x3, but the network reads x4.
    EXPECT_THROW(evaluator.evaluate({cells.data(), variables + 1, variables, 10, 0}), std::out_of_range);
    // Starting at x2 leaves out x1, so the lower end is checked too.
    EXPECT_THROW(evaluator.evaluate({cells.data() + 2, variables + 1, variables, 10, 2}), std::out_of_range);
    // With no rows there is nothing to read, and even a column count of 0 is accepted.
    EXPECT_TRUE(evaluator.evaluate({cells.data(), variables + 1, 0, 0, 0}).empty());
}

// A shuffled column recomputes only the nodes that read it, and gives what a
// whole evaluation of the shuffled rows gives.
TEST(BlockEvaluator, ChangedNodesAloneGiveTheWholeEvaluation) {
    const MixedNetwork network;
    constexpr std::size_t count = 600;
    constexpr std::size_t width = variables + 1;
    for (int variable = 1; variable <= variables; ++variable) {
        SCOPED_TRACE(variable);
        const auto column = static_cast<std::size_t>(variable);
        std::vector<double> cells = hostileRows(count);
        BlockEvaluator evaluator(*network.root);
        const RowMajorRows rows{cells.data(), width, width, count, 0};
        // Taken before the shuffle: the nodes that are not recomputed get their values from here.
        const std::vector<double> baseline = evaluator.nodeValues(rows);
        std::mt19937_64 random(static_cast<std::uint64_t>(variable));
        // A Fisher-Yates shuffle from the last row down, swapping only this variable's cells. rows
        // points at the same cells, so evaluateChanged sees the new order.
        for (std::size_t r = count - 1; r > 0; --r)
            std::swap(cells[r * width + column], cells[(random() % (r + 1)) * width + column]);
        std::vector<double> outputs(count);
        evaluator.evaluateChanged(rows, baseline, evaluator.readsVariable(variable), outputs);
        expectSameBits(cells, *network.root, outputs);
    }
}

TEST(BlockEvaluator, MarksTheNodesAboveAVariable) {
    const MixedNetwork network;
    const BlockEvaluator evaluator(*network.root);
    // Evaluation order: a(1,2), b(3,3), c(2,4), ab, bc, root.
    EXPECT_EQ(evaluator.readsVariable(1), (std::vector<bool>{true, false, false, true, false, true}));
    // b is shared, so a change in variable 3 reaches both ab and bc.
    EXPECT_EQ(evaluator.readsVariable(3), (std::vector<bool>{false, true, false, true, true, true}));
    EXPECT_EQ(evaluator.readsVariable(4), (std::vector<bool>{false, false, true, false, true, true}));
}

}  // namespace
}  // namespace morvale
