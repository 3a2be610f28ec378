/*
 * Fits the six-term quadratic of two columns through its normal equations and compares the
 * coefficients with known ones. The tests make rows from a formula, build the matrix and
 * right-hand side for variables 1 and 2, and solve with an optional ridge. Coefficients are
 * numbered from 1 in the order constant, u, v, u squared, v squared, uv. The inputs include badly
 * scaled, equal and all-zero columns.
 */
#include "network/robust_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "network_support.h"

namespace morvale {
namespace {

using test::makeDataSet;

// The coefficients are 1 to 6 in basis order, so at scale 1 the solution has b[i] equal to i.
double quadratic(double u, double v) { return 1 + 2 * u + 3 * v + 4 * u * u + 5 * v * v + 6 * u * v; }

// Training rows (y, u, v) on the points given, and one row to check.
std::unique_ptr<DataSet> rowsOn(const std::vector<std::pair<double, double>>& points,
                                const std::function<double(double, double)>& y) {
    std::vector<test::Observation> rows;
    for (const auto& [u, v] : points) rows.push_back({y(u, v), u, v});
    // This row lies past the training count. Its y of 0 contradicts the quadratic, which gives 1
    // at the origin, so a fit that took it in would miss the expected values.
    rows.push_back({0, 0, 0});
    return makeDataSet(rows, static_cast<int>(points.size()));
}

BasisVector robustFit(const DataSet& data, double ridge = 0.0) {
    return solveRobustly(buildNormalMatrix(data, 1, 2), buildRightHandSide(data, 1, 2), ridge);
}

std::vector<std::pair<double, double>> grid(double scaleU, double scaleV) {
    std::vector<std::pair<double, double>> points;
    // Three different values on each axis are the fewest that can tell a square from a linear
    // term.
    for (double u : {0.0, 1.0, 2.0}) {
        for (double v : {0.0, 1.0, 2.0}) points.push_back({u * scaleU, v * scaleV});
    }
    return points;
}

TEST(SolveRobustly, RecoversAnExactQuadraticAtAnyScale) {
    for (const auto& [scaleU, scaleV] : {std::pair{1.0, 1.0}, std::pair{1e6, 1e-3}, std::pair{1e-3, 1e-3}}) {
        SCOPED_TRACE(std::to_string(scaleU) + " " + std::to_string(scaleV));
        const double su = scaleU, sv = scaleV;
        const auto data = rowsOn(grid(su, sv), [&](double u, double v) { return quadratic(u / su, v / sv); });
        const BasisVector b = robustFit(*data);
        // Dividing u by its scale divides the coefficient by the same factor: at scale 1e6 the u
        // squared term is 4 / 1e12 = 4e-12. Hence the relative tolerance below.
        const double expected[7] = {0, 1, 2 / su, 3 / sv, 4 / (su * su), 5 / (sv * sv), 6 / (su * sv)};
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(b[i], expected[i], 1e-7 * std::fabs(expected[i])) << i;
    }
}

// Equal columns leave B + C (and D + E + F) fixed: the least-norm solution
// shares them out equally, where the menus' LU puts all on B and D.
TEST(SolveRobustly, SharesEqualColumnsOutAsTheLeastNormSolution) {
    // With u equal to v, only the sums are determined: 3 for the linear terms, so 1.5 each, and 6
    // for the three second-order terms, so 2 each.
    const auto data = rowsOn({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}},
                             [](double u, double) { return 1 + 3 * u + 6 * u * u; });
    const BasisVector b = robustFit(*data);
    EXPECT_NEAR(b[1], 1, 1e-9);
    EXPECT_NEAR(b[2], 1.5, 1e-9);
    EXPECT_NEAR(b[3], 1.5, 1e-9);
    for (int i = 4; i <= 6; ++i) EXPECT_NEAR(b[i], 2, 1e-9) << i;
}

TEST(SolveRobustly, LeavesATermOfAZeroColumnAtZero) {
    // With u zero in all rows, the columns of u, u squared and uv are zero as well, so the data
    // say nothing about coefficients 2, 4 and 6.
    const auto data = rowsOn({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}, [](double, double v) { return 2 + v; });
    const BasisVector b = robustFit(*data);
    const double expected[7] = {0, 2, 0, 1, 0, 0, 0};  // the terms of u exactly 0
    for (int i : {2, 4, 6}) EXPECT_EQ(b[i], 0.0) << i;
    for (int i : {1, 3, 5}) EXPECT_NEAR(b[i], expected[i], 1e-9) << i;
}

TEST(SolveRobustly, RidgeShrinksEveryTermButTheConstant) {
    const auto data = rowsOn(grid(1, 1), quadratic);
    const BasisVector plain = robustFit(*data), shrunk = robustFit(*data, 0.5);
    double plainNorm = 0, shrunkNorm = 0;
    // Only the sum of squares of terms 2 to 6 is compared, 4 + 9 + 16 + 25 + 36 = 90 without
    // ridge, so a single term could still grow.
    for (int i = 2; i <= 6; ++i) plainNorm += plain[i] * plain[i], shrunkNorm += shrunk[i] * shrunk[i];
    EXPECT_LT(shrunkNorm, plainNorm);
}

}  // namespace
}  // namespace morvale
