/*
 * Checks conformalHalfWidth first on nine known residuals, where the expected rank can be worked
 * out by hand, and then statistically on simulated rows. In the simulation absoluteResiduals
 * supplies both the calibration residuals and the fresh ones that are counted against the
 * resulting width.
 */
#include "analysis/prediction_interval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "network/network_support.h"

namespace morvale::test {
namespace {

// The values are out of order on purpose to the test: a rank is only right if the function orders
// them itself.
const std::vector<double> oneToNine{9, 1, 8, 2, 7, 3, 6, 4, 5};

TEST(PredictionInterval, TheHalfWidthIsTheResidualOfRankCeilNPlusOneTimesTheLevel) {
    struct Case {
        double level;
        double halfWidth;
    };
    // With nine residuals the rank is ceil(10 x level): 0.75 gives ceil(7.5) = 8, the same as 0.8.
    for (const Case c : {Case{0.9, 9}, Case{0.5, 5}, Case{0.1, 1}, Case{0.8, 8}, Case{0.75, 8}}) {
        const ConformalWidth width = conformalHalfWidth(oneToNine, c.level);
        EXPECT_FALSE(width.refusal) << c.level;
        EXPECT_EQ(width.halfWidth, c.halfWidth) << c.level;
    }
}

TEST(PredictionInterval, TooFewRowsOrALevelOutsideZeroToOneIsRefused) {
    // Level 0.95 needs rank ceil(9.5) = 10, but there are nine residuals. With 19 rows the rank is
    // ceil(19) = 19, which just exists; with 18 it is ceil(18.05) = 19, which does not.
    const ConformalWidth tooFew = conformalHalfWidth(oneToNine, 0.95);
    ASSERT_TRUE(tooFew.refusal);
    EXPECT_NE(tooFew.refusal->find("at least 19 rows"), std::string::npos) << *tooFew.refusal;
    EXPECT_TRUE(conformalHalfWidth({}, 0.5).refusal);
    for (const double level : {0.0, 1.0, -0.5, 1.5, std::nan("")}) {
        EXPECT_TRUE(conformalHalfWidth(oneToNine, level).refusal) << level;
        EXPECT_TRUE(refuseIntervalLevel(level)) << level;
    }
}

// Fresh rows from the calibration rows' distribution fall within the bounds
// about as often as asked: the level, give or take 0.03 (over draws of 450
// calibration rows the coverage spreads by about 0.015).
TEST(PredictionInterval, FreshRowsAreCoveredAtAboutTheLevel) {
    const NetworkNode outputIsX1 = variableNode(1, 2, {0, 1, 0, 0, 0, 0});
    // The fixed seed makes the run repeatable. The lambda holds the generator by reference, so the
    // fresh rows continue the sequence and do not repeat the calibration rows.
    std::mt19937_64 source(5);
    std::normal_distribution<double> noise(0, 2);
    // The residuals of tables of the interactive size, Y = X1 + noise.
    const auto residualsOf = [&](int tables) {
        std::vector<double> residuals;
        for (int t = 0; t < tables; ++t) {
            std::vector<Observation> rows;
            for (int r = 0; r < maxObservations; ++r) rows.push_back({(r % 17) + noise(source), double(r % 17), 0});
            const auto some = absoluteResiduals(*makeDataSet(rows, 1), outputIsX1, {1, maxObservations});
            residuals.insert(residuals.end(), some.begin(), some.end());
        }
        return residuals;
    };
    const std::vector<double> calibration = residualsOf(3);
    const std::vector<double> fresh = residualsOf(20);
    for (const double level : {0.8, 0.9}) {
        const double halfWidth = conformalHalfWidth(calibration, level).halfWidth;
        const auto covered = std::count_if(fresh.begin(), fresh.end(), [&](double r) { return r <= halfWidth; });
        EXPECT_NEAR(double(covered) / double(fresh.size()), level, 0.03) << level;
    }
}

}  // namespace
}  // namespace morvale::test
