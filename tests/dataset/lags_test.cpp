#include "dataset/lags.h"

#include <gtest/gtest.h>

#include "network/network_support.h"

namespace morvale::test {
namespace {

// y[t] = t and x1[t] = 100 t, so every value names the time it came from.
std::unique_ptr<DataSet> series(int count) {
    std::vector<Observation> rows;
    for (int t = 1; t <= count; ++t) rows.push_back({double(t), 100.0 * t});
    return makeDataSet(rows, 0);
}

TEST(Lags, RowsOfPastValues) {
    const auto data = series(6);
    const DataTable table = laggedTable(*data, {2, {1}});
    ASSERT_EQ(table.observationCount, 4);  // t = 3..6
    ASSERT_EQ(table.variableCount, 3);
    for (int r = 1; r <= 4; ++r) {
        const double t = r + 2;
        EXPECT_EQ(table.y[r], t);
        EXPECT_EQ(table.x[r][1], t - 1);
        EXPECT_EQ(table.x[r][2], t - 2);
        EXPECT_EQ(table.x[r][3], 100 * (t - 1));
    }
    EXPECT_EQ(laggedNames({}, 1, {2, {1}}), (std::vector<std::string>{"y[t-1]", "y[t-2]", "X1[t-1]"}));
    EXPECT_EQ(laggedNames({"", {"temp"}}, 1, {1, {}}), (std::vector<std::string>{"y[t-1]", "temp[t-1]"}));
    EXPECT_EQ(laggedNames({"level", {}}, 0, {2, {}}), (std::vector<std::string>{"level[t-1]", "level[t-2]"}));
}

TEST(Lags, RefusesWhatCannotBeLagged) {
    const auto data = series(3);
    EXPECT_THROW(laggedTable(*data, {3, {}}), std::invalid_argument);      // nothing left to explain
    EXPECT_THROW(laggedTable(*data, {0, {0}}), std::invalid_argument);     // no past values
    EXPECT_THROW(laggedTable(*data, {1, {1, 1}}), std::invalid_argument);  // one input, two lags
}

TEST(Lags, ForecastFeedsEachValueBack) {
    // y[t] = y[t-1] + y[t-2]: from 1, 1 the Fibonacci numbers.
    const double history[] = {1, 1};
    const auto next = [](std::span<const double> row) { return row[1] + row[2]; };
    EXPECT_EQ(forecast(history, 2, 5, next), (std::vector<double>{2, 3, 5, 8, 13}));
}

}  // namespace
}  // namespace morvale::test
