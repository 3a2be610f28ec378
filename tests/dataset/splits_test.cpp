/*
 * Checks the ways of dividing rows into training and checking data: shuffling by seed, sending
 * every k-th row to the end, and appending a second file. numberedRows makes rows that carry their
 * own number, and yOrder reads the resulting order back while checking that X moved along with Y.
 * In each result the first trainingCount rows are the training data.
 */
#include "dataset/splits.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "network/network_support.h"

namespace morvale::test {
namespace {

// Row r has y = r and X1 = 10 r, so every row shows where it came from.
std::unique_ptr<DataSet> numberedRows(int count, int training) {
    std::vector<Observation> rows;
    for (int r = 1; r <= count; ++r) rows.push_back({double(r), 10.0 * r, 0});
    return makeDataSet(rows, training);
}

std::vector<int> yOrder(const DataTable& data) {
    std::vector<int> order;
    for (int r = 1; r <= data.observationCount; ++r) {
        EXPECT_EQ(data.x[r][1], 10 * data.y[r]);  // X values travel with their Y
        order.push_back(static_cast<int>(data.y[r]));
    }
    return order;
}

TEST(Splits, ShuffleIsAReproduciblePermutation) {
    const std::vector<int> order = shuffledRows(50, 3);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int r = 1; r <= 50; ++r) EXPECT_EQ(sorted[static_cast<std::size_t>(r - 1)], r);
    EXPECT_EQ(order, shuffledRows(50, 3));
    EXPECT_NE(order, shuffledRows(50, 4));

    auto data = numberedRows(50, 30);
    shuffleRows(*data, 3);
    // shuffleRows must use the very order that shuffledRows gives for the same count and seed.
    EXPECT_EQ(yOrder(*data), order);
    EXPECT_EQ(data->trainingCount, 30);
}

TEST(Splits, EveryKthRowChecks) {
    auto data = numberedRows(10, 0);
    checkEveryRow(*data, 3);
    // Rows 3, 6 and 9 move to the end in their old order, leaving 10 - 3 = 7 training rows. With a
    // step of 1 no training row would remain, hence the refusal.
    EXPECT_EQ(yOrder(*data), (std::vector<int>{1, 2, 4, 5, 7, 8, 10, 3, 6, 9}));
    EXPECT_EQ(data->trainingCount, 7);
    EXPECT_THROW(checkEveryRow(*data, 1), std::invalid_argument);
}

TEST(Splits, ACheckingFileFollowsTheTrainingRows) {
    auto data = numberedRows(4, 0);
    const auto checking = numberedRows(2, 0);
    appendCheckingRows(*data, *checking);
    EXPECT_EQ(yOrder(*data), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(data->trainingCount, 4);
    auto wider = makeDataSet({{1, 1, 1, 1}}, 0);
    EXPECT_THROW(appendCheckingRows(*data, *wider), std::invalid_argument);
}

}  // namespace
}  // namespace morvale::test
