// Data that a real file can hold or a layer can produce, however hostile:
// every fit completes and every score can be compared.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "network/layers.h"
#include "network_support.h"

namespace morvale {
namespace {

// Both functions are called with numbers that start at 1, as the rows and variables of a data set
// do.
struct Case {
    const char* name;
    std::function<double(int r, int v)> x;  // r = 1..20, v = 1..5
    std::function<double(int r)> y;
};

using test::wave;

// The scales are chosen by where a double ends, at about 1.8e308. A value near 1e160 overflows
// when squared, to 1e320, while one near 1e80 has a finite square of 1e160 and overflows only at
// the fourth power, which the sums of a quadratic fit contain.
const Case cases[] = {
    {"constant columns", [](int r, int v) { return v <= 3 ? 3.0 : wave(r, v); }, [](int r) { return 1.0 + r % 4; }},
    {"all columns equal", [](int r, int) { return wave(r, 1); }, [](int r) { return 2 + wave(r, 1); }},
    {"everything constant", [](int, int) { return 1.0; }, [](int) { return 5.0; }},
    {"huge values", [](int r, int v) { return 1e30 * wave(r, v); }, [](int r) { return 1e30 * (2 + wave(r, 2)); }},
    {"tiny values", [](int r, int v) { return 1e-30 * wave(r, v); }, [](int r) { return 1e-30 * (2 + wave(r, 2)); }},
    {"squares overflow", [](int r, int v) { return v == 2 ? 1e160 * wave(r, v) : wave(r, v); },
     [](int r) { return 1 + wave(r, 3); }},
    {"every fourth power overflows", [](int r, int v) { return 1e80 * wave(r, v); }, [](int r) { return wave(r, 4); }},
    {"huge and tiny side by side", [](int r, int v) { return v % 2 ? 1e30 * wave(r, v) : 1e-30 * wave(r, v); },
     [](int r) { return 3 + wave(r, 5); }},
};

// Four layers as the construction runs them.
TEST(BadInput, EveryLayerCompletesWithComparableScores) {
    // The variable has the name of the namespace. In test::Observation only namespaces and types
    // are looked up before the colons, so both uses work.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<test::Observation> rows;
        for (int r = 1; r <= 20; ++r) {
            // An observation is the output followed by its inputs, so y goes in first.
            test::Observation row{test.y(r)};
            for (int v = 1; v <= 5; ++v) row.push_back(test.x(r, v));
            rows.push_back(row);
        }
        // Rows 1 to 12 train and the other 8 check.
        auto data = test::makeDataSet(rows, 12);
        CandidatePool pool;
        std::int16_t inputCount = data->variableCount;
        const NetworkNode* bestNode = nullptr;
        const NetworkNode* previousBestNode = nullptr;
        for (std::int16_t layer = 1; layer <= 4; ++layer) {
            // The callback sees a candidate as it is made, so an infinite or NaN error is caught
            // even if the selection would pass over it.
            makeLayerCandidates(*data, pool, inputCount, layer == 1, layer, [](int, int, const CandidateMade& made) {
                EXPECT_TRUE(std::isfinite(made.error));
                EXPECT_GE(made.error, 0.0);
            });
            const LayerBest best = selectLayerBest(pool);
            EXPECT_TRUE(std::isfinite(best.minimum));
            // A layer may end without a best node; a node that is chosen has an error below 1e4.
            EXPECT_TRUE(best.best == nullptr || best.minimum < 1e4);
            // Shifted before bestNode is overwritten, because the layer just made may have no
            // best.
            previousBestNode = bestNode;
            bestNode = best.best;
            // May return 0, and then the loop over the columns has nothing to check.
            inputCount = buildNextLayerInputs(*data, pool);
            for (int r = 1; r <= data->observationCount; ++r) {
                for (int c = 1; c <= inputCount; ++c) {
                    EXPECT_TRUE(std::isfinite(pool.carriedColumns[r][c])) << r << "," << c;
                }
            }
            // Runs after the outputs are carried, and is given both best nodes because either may
            // become the network taken below.
            releaseUnusedNodes(pool, inputCount, bestNode, previousBestNode);
        }
        // Falls back to the layer before when the last one chose no node.
        takeNetwork(pool, bestNode ? bestNode : previousBestNode);
    }
}

TEST(BadInput, CheckingYAllZeroLeavesNoBestAndNothingCarried) {
    std::vector<test::Observation> rows;
    // Rows 8 to 10, the checking rows, have y = 0. The error is relative to the sum of squares of
    // y there, which is 0, so no candidate can get a usable one.
    for (int r = 1; r <= 10; ++r) rows.push_back({r <= 7 ? 1.0 + r : 0.0, wave(r, 1), wave(r, 2), wave(r, 3)});
    auto data = test::makeDataSet(rows, 7);
    CandidatePool pool;
    makeLayerCandidates(*data, pool, 3, true, 1,
                        [](int, int, const CandidateMade& made) { EXPECT_EQ(made.error, unusableError); });
    const LayerBest best = selectLayerBest(pool);
    // The minimum when no candidate was chosen; it is still finite, so it can be compared.
    EXPECT_EQ(best.minimum, 9999.0);
    EXPECT_EQ(best.best, nullptr);
    EXPECT_EQ(buildNextLayerInputs(*data, pool), 0);
}

}  // namespace
}  // namespace morvale
