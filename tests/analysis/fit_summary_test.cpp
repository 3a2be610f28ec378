/*
 * Checks the error measures of a network over a range of observations, their split into training
 * and checking rows, and the table printed from them. Most expected numbers come from tiny data
 * sets worked out by hand. The last test instead builds a network from fixture data and compares
 * its summary with the minimum reported for the root's layer.
 */
#include "analysis/fit_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "network/construction.h"
#include "network/network_support.h"
#include "support/fixture_data.h"

namespace morvale::test {
namespace {

// A network whose output is X1, so that each row sets its computed value.
const NetworkNode outputIsX1 = variableNode(1, 2, {0, 1, 0, 0, 0, 0});

TEST(FitSummary, MeasuresOfAWorkedExample) {
    // Errors 0, 0, 0, -1 on Y = 1..4: mean 2.5, squares about it 5, squared Y 30.
    const auto data = makeDataSet({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 5, 0}}, 2);
    // The single squared error of 1 gives rmse sqrt(1 / 4), mae 1 / 4, R^2 1 - 1 / 5 and relative
    // error 1 / 30.
    const FitMeasures all = measureFit(*data, outputIsX1, {1, 4});
    EXPECT_EQ(all.count, 4);
    EXPECT_DOUBLE_EQ(all.rmse, 0.5);
    EXPECT_DOUBLE_EQ(all.mae, 0.25);
    EXPECT_DOUBLE_EQ(all.rSquared, 0.8);
    EXPECT_DOUBLE_EQ(all.relativeError, 1.0 / 30);

    // With two training rows the checking set is rows 3 and 4, whose errors 0 and -1 give sqrt(1 /
    // 2).
    const FitSummary summary = summarizeFit(*data, outputIsX1);
    EXPECT_EQ(summary.training.count, 2);
    EXPECT_EQ(summary.training.rmse, 0);
    EXPECT_EQ(summary.checking.count, 2);
    EXPECT_DOUBLE_EQ(summary.checking.rmse, std::sqrt(0.5));
}

TEST(FitSummary, TextHasALineForEachSetWithRows) {
    FitSummary summary;
    summary.training = {14, 1.5, 0.25, 0.875, 0.0012345678};
    summary.checking = {7, 2, 1, std::nan(""), 0.5};
    // Measures are rounded to seven significant digits, 0.0012345678 to 0.001234568, and a NaN
    // prints as n/a.
    EXPECT_EQ(fitSummaryText(summary),
              "set          rows          RMSE           MAE           R^2  relative error\n"
              "training       14           1.5          0.25         0.875     0.001234568\n"
              "checking        7             2             1           n/a             0.5\n");
}

TEST(FitSummary, UndefinedMeasuresAreNotNumbers) {
    const auto zeros = makeDataSet({{0, 1, 0}, {0, 2, 0}}, 1);
    const FitMeasures measured = measureFit(*zeros, outputIsX1, {1, 2});
    EXPECT_TRUE(std::isnan(measured.rSquared));       // Y is constant
    EXPECT_TRUE(std::isnan(measured.relativeError));  // every Y is 0
    EXPECT_EQ(measured.mae, 1.5);
    // A first row past the last makes an empty range, reported as a count of 0.
    EXPECT_EQ(measureFit(*zeros, outputIsX1, {2, 1}).count, 0);
}

// The relative error on the checking rows is the one the construction chose the root by.
TEST(FitSummary, CheckingErrorIsTheRootsScore) {
    class LayerMinimums final : public ConstructionObserver {
    public:
        void layerCompleted(const ConstructionState& state) override { minimums.push_back(state.currentMinimum); }
        std::vector<double> minimums;
    } observer;
    DataSet data;
    loadFixtureData(data, "airqual.dat", 20);
    CandidatePool pool;
    const ConstructionResult built = buildNetwork({data, StoppingRule{}}, pool, observer);
    ASSERT_NE(built.network.root, nullptr);
    // The minimums are stored in order of completion from index 0, so layer layerCount is at
    // layerCount - 1; taking the last entry would assume that no further layer was completed.
    const double chosen = observer.minimums[static_cast<std::size_t>(built.layerCount - 1)];
    EXPECT_NEAR(summarizeFit(data, *built.network.root).checking.relativeError, chosen, chosen * 1e-9);
}

}  // namespace
}  // namespace morvale::test
