/*
 * Checks the least-squares fit of one node and its score. buildNormalMatrix and buildRightHandSide
 * sum the training rows into a system of six equations, solveNormalEquations solves it, and
 * candidateError rates the outputs on the remaining rows. Observations list y first and then the
 * inputs, and the second argument of makeDataSet is how many leading rows are for training.
 * Several tests demand exact equality, since the order of the floating-point operations is part of
 * what is promised; regrouping a sum or product can break them even when the algebra is the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "network/fitting.h"
#include "network_support.h"

namespace morvale {
namespace {

using test::makeDataSet;
using test::OutputColumn;

// The coefficients are 1 to 6 in the order of the basis 1, u, v, u*u, v*v, u*v, so a correct fit
// gives coefficient i the value i.
double quadratic(double u, double v) { return 1 + 2 * u + 3 * v + 4 * u * u + 5 * v * v + 6 * u * v; }

TEST(BuildNormalMatrix, SumsTheBasisProductsOfTheTrainingRowsOnly) {
    // Training rows (u, v) = (2, 3) and (-1, 0.5); the checking row must not count.
    auto data = makeDataSet({{1, 2, 3}, {2, -1, 0.5}, {1e6, 1e5, 1e5}}, 2);
    // Element (i, j) sums basis term i times basis term j. For (2, 6) that is u * uv, which gives
    // 2 * 6 + (-1) * (-0.5) = 12.5. Element (1, 1) is the number of training rows.
    const NormalMatrix m = buildNormalMatrix(*data, 1, 2);
    const double upper[7][7] = {
        {},
        {0, 2, 1, 3.5, 5, 9.25, 5.5},
        {0, 0, 5, 5.5, 7, 17.75, 12.5},
        {0, 0, 0, 9.25, 12.5, 27.125, 17.75},
        {0, 0, 0, 0, 17, 36.25, 23.5},
        {0, 0, 0, 0, 0, 81.0625, 53.875},
        {0, 0, 0, 0, 0, 0, 36.25},
    };
    for (int i = 1; i <= 6; ++i) {
        for (int j = i; j <= 6; ++j) {
            EXPECT_EQ(m[i][j], upper[i][j]) << i << "," << j;
            EXPECT_EQ(m[j][i], upper[i][j]) << j << "," << i;
        }
        // The matrix has a seventh column, which building must leave at zero.
        EXPECT_EQ(m[i][7], 0.0);
    }
    const BasisVector rhs = buildRightHandSide(*data, 1, 2);
    // Each element sums y times a basis term: for u it is 1 * 2 + 2 * (-1) = 0, and for v*v it is
    // 1 * 9 + 2 * 0.25 = 9.5.
    const double expected[7] = {0, 3, 0, 4, 6, 9.5, 5};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(rhs[i], expected[i]) << i;
}

// Each element's product taken factor by factor from the left, summed over the
// training rows in ascending order. With one training row a sum is its product,
// so another grouping of the factors shows; with several, another row order.
TEST(BuildNormalMatrix, MultipliesAndSumsInTheReferenceOrder) {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    auto randomRows = [&](int count) {
        std::vector<test::Observation> rows;
        for (int r = 0; r < count; ++r) rows.push_back({value(random), value(random), value(random)});
        return rows;
    };
    std::vector<std::unique_ptr<DataSet>> dataSets;
    // Twelve sets with one training row test the grouping of factors, and the set of seven
    // training rows below tests the order of summation.
    for (int k = 0; k < 12; ++k) dataSets.push_back(makeDataSet(randomRows(2), 1));
    dataSets.push_back(makeDataSet(randomRows(9), 7));

    // Each string spells the factors in the order they are multiplied, so "uvv" stands for (u * v)
    // * v. Moving a letter changes the expected rounding even though the product is mathematically
    // the same.
    const char* upper[7][7] = {
        {},
        {"", "", "u", "v", "uu", "vv", "uv"},
        {"", "", "uu", "uv", "uuu", "uvv", "uuv"},
        {"", "", "", "vv", "uuv", "vvv", "uvv"},
        {"", "", "", "", "uuuu", "uuvv", "uuuv"},
        {"", "", "", "", "", "vvvv", "uvvv"},
        {"", "", "", "", "", "", "uuvv"},
    };
    const char* rightHandSide[7] = {"", "y", "yu", "yv", "yuu", "yvv", "yuv"};
    for (const auto& data : dataSets) {
        SCOPED_TRACE(data->trainingCount);
        auto sumOver = [&](const char* factors) {
            double sum = 0;
            for (int r = 1; r <= data->trainingCount; ++r) {
                const double u = data->x[r][1], v = data->x[r][2], y = data->y[r];
                double product = factors[0] == 'y' ? y : factors[0] == 'u' ? u : v;
                for (const char* f = factors + 1; *f; ++f) product *= *f == 'u' ? u : v;
                sum += product;
            }
            return sum;
        };
        const NormalMatrix m = buildNormalMatrix(*data, 1, 2);
        for (int i = 1; i <= 6; ++i) {
            // Element (1, 1) has no factors, only a row count, so the first row starts at column
            // 2. sumOver reads factors[0] and steps on from there, so it must not be given an
            // empty string.
            for (int j = std::max(i, 2); j <= 6; ++j) {
                EXPECT_EQ(m[i][j], sumOver(upper[i][j])) << i << "," << j;
                EXPECT_EQ(m[j][i], m[i][j]) << j << "," << i;
            }
        }
        const BasisVector rhs = buildRightHandSide(*data, 1, 2);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(rhs[i], sumOver(rightHandSide[i])) << i;
    }
}

TEST(SolveNormalEquations, RecoversAnExactQuadraticFromTheNineGridPoints) {
    std::vector<test::Observation> rows;
    // Each input needs at least three distinct values. With only 0 and 1, u * u would equal u and
    // the two terms could not be told apart.
    for (double u : {0.0, 1.0, 2.0})
        for (double v : {0.0, 1.0, 2.0}) rows.push_back({quadratic(u, v), u, v});
    // These three points lie off the grid and serve as checking rows, so the error at the end also
    // tests the fit where it was not made.
    for (auto [u, v] : {std::pair{3.0, 1.0}, {1.0, 3.0}, {-1.0, 2.0}}) rows.push_back({quadratic(u, v), u, v});
    auto data = makeDataSet(rows, 9);

    const BasisVector k = solveNormalEquations(buildNormalMatrix(*data, 1, 2), buildRightHandSide(*data, 1, 2));
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(k[i], i, 1e-9) << i;

    OutputColumn outputs{};
    for (int r = 1; r <= data->observationCount; ++r) {
        const double u = data->x[r][1], v = data->x[r][2];
        outputs[r] = k[1] + k[2] * u + k[3] * v + k[4] * u * u + k[5] * v * v + k[6] * u * v;
    }
    EXPECT_NEAR(candidateError(*data, outputs), 0.0, 1e-20);
}

// With u equal to v, terms 2 and 3 are the same column, and so are 4, 5 and 6. The first of each
// group takes the whole weight and the later ones must be exactly zero, not merely small. That
// leaves 2 + 3 * u + u * u.
TEST(SolveNormalEquations, EqualColumnsGiveExactlyZeroForTheirDegenerateTerms) {
    std::vector<test::Observation> rows;
    for (double u : {-2.0, -1.0, 0.5, 1.0, 3.0, 4.0, 7.0}) rows.push_back({2 + 3 * u + u * u, u, u});
    auto data = makeDataSet(rows, 7);
    const BasisVector k = solveNormalEquations(buildNormalMatrix(*data, 1, 2), buildRightHandSide(*data, 1, 2));
    EXPECT_EQ(k[3], 0.0);
    EXPECT_EQ(k[5], 0.0);
    EXPECT_EQ(k[6], 0.0);
    EXPECT_NEAR(k[1], 2, 1e-9);
    EXPECT_NEAR(k[2], 3, 1e-9);
    EXPECT_NEAR(k[4], 1, 1e-9);
}

// A system that is the identity except for rows and columns 1 and 2:
// tiny*x1 + x2 = 1, x1 + x2 = 2.
TEST(SolveNormalEquations, PivotsBelowTheToleranceCountAsZero) {
    // Shows where a pivot starts to count, and that rows are not exchanged to find a better one.
    // With tiny = 0 an exchange would give x1 = x2 = 1, whereas here term 1 is dropped and x2 = 2
    // remains from the second equation.
    struct Case {
        double tiny;
        double x1, x2;
    };
    const Case cases[] = {
        {0.0, 0.0, 2.0},                                    // multiplier and coefficient of term 1 are zero
        {0.99e-10, 0.0, 2.0},                               // just below the tolerance: the same
        {-0.99e-10, 0.0, 2.0},                              // the magnitude counts
        {1e-10, 1 / (1 - 1e-10), 1 - 1e-10 / (1 - 1e-10)},  // at the tolerance: solved
        {2e-10, 1 / (1 - 2e-10), 1 - 2e-10 / (1 - 2e-10)},  // solved
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tiny);
        NormalMatrix m{};
        for (int i = 1; i <= 6; ++i) m[i][i] = 1;
        m[1][1] = test.tiny;
        m[1][2] = m[2][1] = 1;
        const BasisVector rhs{0, 1, 2, 3, 4, 5, 6};
        const BasisVector x = solveNormalEquations(m, rhs);
        // Near the tolerance x1 comes from dividing by about 1e-10, which magnifies rounding
        // errors of about 1e-16 to about 1e-6. The allowance of 1e-5 leaves room for that.
        EXPECT_NEAR(x[1], test.x1, 1e-5);
        EXPECT_NEAR(x[2], test.x2, 1e-5);
        for (int i = 3; i <= 6; ++i) EXPECT_EQ(x[i], i);
        EXPECT_EQ(m[1][7], 0.0);  // the caller's matrix is left alone
    }
}

// Systems in which 1e16 - 1 rounds back to 1e16, so that any other order of
// the subtractions gives another solution.
TEST(SolveNormalEquations, SubtractsInTheReferenceOrder) {
    constexpr double big = 1e16;
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, double>> entries;  // on top of the identity
        BasisVector rhs;
        BasisVector solution;
    };
    // In the first case big - 1 rounds back to big, so taking column 6 first gives x1 = 0.
    // Starting with column 5 would give (big - big) - 1 = -1.
    const Case cases[] = {
        // Row 1 of an upper triangle: (big - 1*x6) - big*x5 with x5 = x6 = 1.
        {"back substitution from column 6 down",
         {{1, 5, big}, {1, 6, 1}},
         {0, big, 0, 0, 0, 1, 1},
         {0, 0, 0, 0, 0, 1, 1}},
        // Multipliers l31 = l32 = l41 = l42 = 1; u33 = (big - big) - 1 = -1,
        // l43 = ((big - big) - 1) / u33 = 1, u44 = 2 - 1, and the forward
        // substitution of row 3 is ((big + 2) - big) - 1.
        {"decomposition and forward substitution ascending",
         {{1, 3, big},
          {2, 3, 1},
          {3, 1, 1},
          {3, 2, 1},
          {3, 3, big},
          {3, 4, 1},
          {4, 1, 1},
          {4, 2, 1},
          {4, 3, big},
          {4, 4, 2}},
         {0, big, 1, big + 2, big + 4, 0, 0},
         {0, 0, 0, 1, 2, 0, 0}},
    };
    // The second case ends with x4 = 2 and x3 = (1 - 2) / -1 = 1, then x2 = 1 - 1 = 0 and x1 = big
    // - big = 0.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NormalMatrix m{};
        for (int i = 1; i <= 6; ++i) m[i][i] = 1;
        // Entries replace what the identity put there, so {4, 4, 2} makes that diagonal element 2
        // and not 3.
        for (auto [i, j, value] : test.entries) m[i][j] = value;
        EXPECT_EQ(solveNormalEquations(m, test.rhs), test.solution);
    }
}

// The error is the sum of squared differences divided by the sum of squared y, both over the
// checking rows 3, 4 and -2. Outputs of zero therefore score exactly 1, and a perfect fit scores
// 0.
TEST(CandidateError, IsTheRelativeSquaredErrorOnTheCheckingRows) {
    auto data = makeDataSet({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {-2, 0}}, 2);
    OutputColumn outputs{};
    outputs[1] = 1e300;  // training rows never count
    outputs[2] = -7;
    EXPECT_EQ(candidateError(*data, outputs), 1.0);
    for (int r = 3; r <= 5; ++r) outputs[r] = data->y[r];
    EXPECT_EQ(candidateError(*data, outputs), 0.0);
    outputs[3] = 2;  // (3-2)^2 / (9 + 16 + 4)
    EXPECT_DOUBLE_EQ(candidateError(*data, outputs), 1.0 / 29.0);
}

// Plain arithmetic would give different results here: 0 / 0 is NaN, 50 / 0 is infinite, and
// squaring 2e200 overflows. They must all become the same unusableError, since a NaN compares
// false with any number and cannot be ranked.
TEST(CandidateError, ScoresWhatCannotBeComputedAsUnusable) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double y, output;
    };
    const Case cases[] = {
        {"every checking y is zero", 0, 0},
        {"zero y, some output", 0, 5},
        {"difference overflows", 1e200, -1e200},
        {"difference overflows, y does not", 1, 1e300},
        {"infinite output", 1, inf},
        {"output not a number", 1, nan},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The two training rows are ordinary, and the two checking rows both carry the case's y,
        // so only the scoring is put to the test.
        auto data = makeDataSet({{1, 0}, {1, 0}, {test.y, 0}, {test.y, 0}}, 2);
        OutputColumn outputs{};
        outputs[3] = outputs[4] = test.output;
        EXPECT_EQ(candidateError(*data, outputs), unusableError);
    }
}

TEST(Fitting, CheckingRowsNeverEnterTheFit) {
    auto data = makeDataSet({{3, 1, 2}, {5, 2, 1}, {1, 0, 4}, {7, 3, 3}, {2, 5, 1}, {4, 1, 1}, {9, 2, 2}}, 6);
    const BasisVector before = solveNormalEquations(buildNormalMatrix(*data, 1, 2), buildRightHandSide(*data, 1, 2));
    // Row 7 is the only checking row. Values this large would swamp the sums if it were read, so
    // even a slight influence would break the exact comparison.
    data->x[7][1] = 1e30;
    data->y[7] = -1e30;
    const BasisVector after = solveNormalEquations(buildNormalMatrix(*data, 1, 2), buildRightHandSide(*data, 1, 2));
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace morvale
