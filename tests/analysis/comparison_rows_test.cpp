/*
 * Checks the rows that set each observation's actual output beside the network's, and the
 * fixed-width text made from such rows. The first two tests run compareObservations on small data
 * sets with a network that hands X1 back, so the expected errors can be read off the inputs. The
 * last two call the formatters directly and compare their text byte for byte, padding and line
 * endings included.
 */
#include "analysis/comparison_rows.h"

#include <gtest/gtest.h>

#include <limits>

#include "network/network_support.h"

namespace morvale::test {
namespace {

// A network whose output is X1, so that each row sets its computed value.
const NetworkNode firstVariable = variableNode(1, 2, {0, 1, 0, 0, 0, 0});

// Error is actual minus computed, and the percentage is 100 * error / actual: -4 against -5 has
// error 1, and 100 * 1 / -4 gives -25. The -0.0 row needs the zero rule too, since 3 / -0.0 would
// be minus infinity.
TEST(ComparisonRows, ErrorAndPercentageKeepTheirSigns) {
    const struct {
        double actual;
        double computed;
        double error;
        double percent;
    } cases[] = {
        {-2, -1, -1, 50},  // the divisor is the actual value, sign and all
        {4, 5, -1, -25},  {-4, -5, 1, -25}, {8, 6, 2, 25}, {0, 5, -5, 0},  // no percentage of a zero actual value
        {-0.0, -3, 3, 0}, {2, 2, 0, 0},
    };
    std::vector<Observation> rows;
    for (const auto& c : cases) rows.push_back({c.actual, c.computed, 0});
    // Six of the seven rows are training rows, so a range up to observationCount takes in the
    // checking row as well.
    const auto data = makeDataSet(rows, 6);
    const std::vector<ComparisonRow> compared = compareObservations(*data, firstVariable, 1, data->observationCount);
    ASSERT_EQ(compared.size(), std::size(cases));
    for (std::size_t i = 0; i < compared.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(compared[i].observation, static_cast<int>(i + 1));
        EXPECT_EQ(compared[i].actual, cases[i].actual);
        EXPECT_EQ(compared[i].computed, cases[i].computed);
        EXPECT_EQ(compared[i].error, cases[i].error);
        EXPECT_EQ(compared[i].percentError, cases[i].percent);
    }
}

// The range is 1-based with both ends included: 3 to 3 gives one row, 4 to 3 gives none.
TEST(ComparisonRows, RangeBeyondItsEndIsEmpty) {
    const auto data = makeDataSet({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, 2);
    EXPECT_TRUE(compareObservations(*data, firstVariable, 3 + 1, 3).empty());
    const std::vector<ComparisonRow> last = compareObservations(*data, firstVariable, 3, 3);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].observation, 3);
}

TEST(ComparisonRows, EchoHeaderBlock) {
    EXPECT_EQ(comparisonEchoHeader(),
              "\n\r"
              "Obs. #       Actual Output       Computed Output       Error      Pctg Error\r\n"
              "---------------------------------------------------------------------------\r\n"
              "\r\n");
}

// Fields are right-aligned in 4, 20, 22, 15 and 11 characters: 12.500000 takes 9, so 11 spaces
// come before it.
TEST(ComparisonRows, EchoRowFieldsAndWidening) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        ComparisonRow row;
        std::string echo;
    } cases[] = {
        {{7, 12.5, 10.25, 2.25, 18}, "   7           12.500000             10.250000       2.250000     18.000\r\n"},
        {{150, -2, -1, -1, 50}, " 150           -2.000000             -1.000000      -1.000000     50.000\r\n"},
        {{1, 0, 5, -5, 0}, "   1            0.000000              5.000000      -5.000000      0.000\r\n"},
        // Too wide for its field: the field widens, nothing is cut.
        {{12, 1e15, 1, 1e15, 99.9999999},
         "  121000000000000000.000000              1.000000"
         "1000000000000000.000000    100.000\r\n"},
        // What the 6-byte reals cannot hold is named, not written out in digits.
        {{3, 1, inf, -inf, -inf}, "   3            1.000000              Overflow       Overflow   Overflow\r\n"},
        {{3, 1, 1e300, -1e300, -1e302}, "   3            1.000000              Overflow       Overflow   Overflow\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(comparisonEchoRow(c.row), c.echo);
}

}  // namespace
}  // namespace morvale::test
