// The blend of a network and the ridge model of all X: its value, its shape
// in the network format, and the clip at its node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "network/evaluator.h"
#include "network/linear_blend.h"
#include "network_support.h"

namespace morvale {
namespace {

using test::joinNode;
using test::variableNode;

// Some tests fit on all 24 rows, others on the first 12 alone, which leaves a second half the fit
// has not seen.
constexpr int rowCount = 24;

// Fills slots 1 and up with the wave of each variable, then computes y from them. It reads row[1]
// and row[2], so it needs at least two variables. The product term of X1 and X2 gives y a part
// that no linear model can match.
std::unique_ptr<DataSet> wavyTable(int variables) {
    std::vector<test::Observation> rows;
    for (int r = 1; r <= rowCount; ++r) {
        // Slot 0 holds a placeholder for y until the x values it depends on are in place.
        test::Observation row{0.0};
        for (int v = 1; v <= variables; ++v) row.push_back(test::wave(r, v) * v);
        row[0] = 1.0 + row[1] - 0.5 * row[2] + 0.2 * row[1] * row[2] + 0.1 * std::cos(r);
        rows.push_back(row);
    }
    return test::makeDataSet(rows, rowCount / 2);
}

// A network of the given depth, 1 to 3, in pool.
const NetworkNode* networkOfDepth(int depth, NodePool& pool) {
    // Coefficients run a to f: constant, left, right, left squared, right squared, product. Each
    // return comes before the deeper nodes are made, and at depth 3 both joins of level 2 share
    // n2.
    const NetworkNode* n1 = pool.create(variableNode(1, 2, {0.5, 1, -0.5, 0.01, 0, 0.2}));
    if (depth == 1) return n1;
    const NetworkNode* n2 = pool.create(variableNode(1, 3, {0.1, 0.8, 0.1, 0, 0.02, 0}));
    const NetworkNode* n3 = pool.create(variableNode(2, 3, {0, 0.3, 0.4, 0, 0, 0.05}));
    const NetworkNode* m1 = pool.create(joinNode(n1, n2, {0, 0.6, 0.4, 0.01, 0, 0}));
    if (depth == 2) return m1;
    const NetworkNode* m2 = pool.create(joinNode(n2, n3, {0.2, 0.5, 0.5, 0, 0, 0}));
    return pool.create(joinNode(m1, m2, {0, 0.7, 0.3, 0, 0, 0.01}));
}

// Every node of the network takes inputs of the level just below it.
bool joinsAdjacentLevels(const NetworkNode& root) {
    // A node on two variables must be at level 1. A join must have two different inputs, both
    // exactly one level down, so a shallow operand has to be raised before it can meet a deeper
    // one.
    return std::ranges::all_of(evaluationOrder(root), [](const NetworkNode* node) {
        return node->kind == NodeKind::twoVariables
                   ? node->level == 1
                   : node->left->level == node->level - 1 && node->right->level == node->level - 1 &&
                         node->left != node->right;
    });
}

TEST(LinearBlend, IsTheMeanOfTheNetworkAndTheRidgeModelWhicheverIsDeeper) {
    // The linear model of 3 variables is 2 levels deep, of 9 variables 4.
    struct Case {
        int variables, networkDepth, blendLevel;
    };
    // The blend sits one level above the deeper operand: with 9 variables the linear model has 4
    // levels and the network 2, so the blend is at level 5. The cases let each side be the deeper
    // one, and the last has them equal.
    for (const Case c : {Case{3, 1, 3}, Case{3, 3, 4}, Case{9, 2, 5}, Case{3, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << c.variables << " variables, depth " << c.networkDepth);
        const auto data = wavyTable(c.variables);
        NodePool pool;
        const NetworkNode* network = networkOfDepth(c.networkDepth, pool);
        const RidgeModel ridge = fitRidgeModel(*data, rowCount);
        const NetworkNode* blend =
            blendWithLinearModel(*network, ridge.model, *data, rowCount, std::nullopt, NetworkDestination::json, pool);
        EXPECT_EQ(blend->level, c.blendLevel);
        EXPECT_TRUE(joinsAdjacentLevels(*blend));
        EXPECT_FALSE(hasClippedNode(*blend));
        NodeEvaluator blended(*blend), alone(*network);
        for (int r = 1; r <= rowCount; ++r) {
            const std::vector<double> onFittedRow(data->x[r].begin(), data->x[r].end());
            std::vector<double> offTheRows = onFittedRow;
            // Five times X1 moves the row off the fitted data. The blend has to equal the mean
            // there too, as no clip is asked for.
            offTheRows[1] *= 5;
            for (const auto& values : {onFittedRow, offTheRows}) {
                const double byHand = 0.5 * (alone.evaluate(values) + evaluateLinearModel(ridge.model, values));
                // The absolute part of the tolerance takes over where the mean is close to zero
                // and the relative part would vanish.
                EXPECT_NEAR(blended.evaluate(values), byHand, 1e-12 * std::fabs(byHand) + 1e-12);
            }
        }
    }
}

TEST(LinearBlend, RidgeModelOfAConstantColumnLeavesItOut) {
    auto data = wavyTable(3);
    // The whole column is set, so its spread is zero and a division by that spread would give
    // infinity or NaN. The finite intercept below shows that none got through.
    for (int r = 1; r <= rowCount; ++r) data->x[r][3] = 7.25;
    const RidgeModel ridge = fitRidgeModel(*data, rowCount);
    ASSERT_EQ(ridge.model.coefficients.size(), 3U);
    // The coefficient keeps its place in the list and is exactly zero, so positions still match
    // the variables.
    EXPECT_EQ(ridge.model.coefficients[2], 0.0);
    EXPECT_TRUE(std::isfinite(ridge.model.intercept));
    EXPECT_TRUE(std::ranges::find(ridgePenalties, ridge.penalty) != ridgePenalties.end());
}

TEST(LinearBlend, ClipKeepsTheBlendWithinItsOutputsOnTheFittedRowsAlone) {
    const auto data = wavyTable(3);
    // Ridge model and clip both see rows 1 to 12 only. Bounds taken from all 24 rows could differ
    // from those computed below.
    const int fitted = rowCount / 2;
    for (const double margin : {0.0, 0.5}) {
        NodePool pool;
        const NetworkNode* network = networkOfDepth(2, pool);
        const LinearModel model = fitRidgeModel(*data, fitted).model;
        const NetworkNode* blend =
            blendWithLinearModel(*network, model, *data, fitted, margin, NetworkDestination::json, pool);
        NodeEvaluator alone(*network);
        double low = INFINITY, high = -INFINITY;
        for (int r = 1; r <= fitted; ++r) {
            const double value = 0.5 * alone.evaluate(data->x[r]) + 0.5 * evaluateLinearModel(model, data->x[r]);
            low = std::min(low, value), high = std::max(high, value);
        }
        // The margin is a share of the output span, added at both ends: outputs from 0 to 2 with
        // margin 0.5 give bounds of -1 and 3.
        const double widening = margin * (high - low);
        EXPECT_NEAR(blend->range.low, low - widening, 1e-12);
        EXPECT_NEAR(blend->range.high, high + widening, 1e-12);
        // Only the blend node itself carries bounds; its two inputs stay unclipped.
        EXPECT_FALSE(blend->left->range.bounded() || blend->right->range.bounded());
        std::vector<double> far(data->x[1].begin(), data->x[1].end());
        // X1 = 1e6 adds 0.01 * 1e12 = 1e10 in the first leaf, and the join squares that to about
        // 1e18. The blend is thus far above its upper bound, and the result must be that bound
        // exactly.
        far[1] = 1e6;
        EXPECT_EQ(NodeEvaluator(*blend).evaluate(far), blend->range.high);
    }
}

}  // namespace
}  // namespace morvale
