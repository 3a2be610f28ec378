// The fit against an independent least-squares solution: Householder QR of the
// design matrix in long double, on a real data set.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "network/layers.h"
#include "support/fixture_data.h"

namespace morvale {
namespace {

using LongCoefficients = std::array<long double, 6>;

// Reduces the design matrix to an upper triangle by six reflections, carrying y along as a seventh
// column, then solves from the last coefficient back. It never forms normal equations, so it
// doesn't square the condition number as they do. The basis order 1, u, v, u*u, v*v, u*v matches
// the node's a to f. It needs at least six training rows and independent columns, or the divisions
// by ww and a[k][k] meet zero.
LongCoefficients householderFit(const DataSet& data, int p, int q) {
    const auto n = static_cast<std::size_t>(data.trainingCount);
    std::vector<std::array<long double, 7>> a(n);  // basis terms, then y
    for (std::size_t r = 1; r <= n; ++r) {
        const long double u = data.x[r][p], v = data.x[r][q];
        a[r - 1] = {1, u, v, u * u, v * v, u * v, data.y[r]};
    }
    for (std::size_t k = 0; k < 6; ++k) {
        long double norm = 0;
        for (std::size_t i = k; i < n; ++i) norm += a[i][k] * a[i][k];
        norm = std::sqrt(norm);
        // Alpha takes the sign opposite to the pivot, so the subtraction below adds magnitudes
        // instead of cancelling digits. A pivot of 3 with norm 5 gives alpha -5 and w[k] = 8.
        const long double alpha = a[k][k] > 0 ? -norm : norm;
        std::vector<long double> w(n, 0);
        w[k] = a[k][k] - alpha;
        for (std::size_t i = k + 1; i < n; ++i) w[i] = a[i][k];
        long double ww = 0;
        for (std::size_t i = k; i < n; ++i) ww += w[i] * w[i];
        // Column 6 is included so that y undergoes the same reflections as the basis. w is a
        // separate copy, since column k is itself overwritten here.
        for (std::size_t j = k; j < 7; ++j) {
            long double dot = 0;
            for (std::size_t i = k; i < n; ++i) dot += w[i] * a[i][j];
            for (std::size_t i = k; i < n; ++i) a[i][j] -= 2 * dot / ww * w[i];
        }
    }
    LongCoefficients x{};
    // The unsigned index is tested before it is decremented, so the body sees 5 down to 0 and
    // never wraps.
    for (std::size_t k = 6; k-- > 0;) {
        long double sum = a[k][6];
        for (std::size_t j = k + 1; j < 6; ++j) sum -= a[k][j] * x[j];
        x[k] = sum / a[k][k];
    }
    return x;
}

TEST(LeastSquares, AgreesWithAnIndependentSolutionOnTheTreesData) {
    auto data = std::make_unique<DataSet>();
    test::loadFixtureData(*data, "trees.dat", 20);
    ASSERT_EQ(data->observationCount, 31);
    ASSERT_EQ(data->variableCount, 2);
    CandidatePool pool;
    const CandidateMade made = addCandidate(*data, pool, 1, 2, true, 1);
    const NetworkNode& node = *pool.candidateNodes[made.number];

    const LongCoefficients reference = householderFit(*data, 1, 2);
    const double fitted[6] = {node.a, node.b, node.c, node.d, node.e, node.f};
    // The normal equations of this pair lose about 1e-10 (relative) to the
    // conditioning of u*u; the reference loses nothing that shows.
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(fitted[k], static_cast<double>(reference[k]), 1e-8 * std::fabs(static_cast<double>(reference[k])))
            << "coefficient " << k + 1;
    }
    // The error is measured on rows 21 to 31, which took no part in the fit, as squared residuals
    // relative to squared y.
    long double squaredError = 0, squaredY = 0;
    for (int r = data->trainingCount + 1; r <= data->observationCount; ++r) {
        const long double u = data->x[r][1], v = data->x[r][2];
        const long double output = reference[0] + reference[1] * u + reference[2] * v + reference[3] * u * u +
                                   reference[4] * v * v + reference[5] * u * v;
        squaredError += (data->y[r] - output) * (data->y[r] - output);
        squaredY += static_cast<long double>(data->y[r]) * data->y[r];
    }
    const double referenceError = static_cast<double>(squaredError / squaredY);
    EXPECT_NEAR(made.error, referenceError, 1e-9 * referenceError);
    EXPECT_GT(made.error, 0.01);  // a real fit, not a degenerate one
}

}  // namespace
}  // namespace morvale
