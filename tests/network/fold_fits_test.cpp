/*
 * Checks kfoldFit, which fits one pair of columns from a FoldLayout prepared for many pairs.
 * foldsOf assigns the rows to folds, layerTables describes the data, and the layout combines the
 * two before a pair is fitted. The result is compared within a tolerance with a direct computation
 * written here, then exactly with fitAndScore on each available kernel. In the direct computation
 * the score comes from rows held out of each fit, while the coefficients and the range come from a
 * final fit on all rows.
 */
#include "network/fold_fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "network/candidate_fits.h"
#include "network/network_support.h"
#include "support/fixture_data.h"

namespace morvale::test {
namespace {

// kfold written out plainly: per fold a normal matrix summed over the other
// folds' rows, its solve, the clip's span over those rows, and the squared
// error of the fold's own rows.
ScoredFit plainKfold(const Selection& selection, const LayerTables& tables, int p, int q,
                     const std::vector<int>& foldOf) {
    const int n = tables.observationCount;
    // Gives the six basis terms for a row, with rows laid out one after another at a distance of
    // stride. Terms outside the form are set to zero, so they add nothing to the sums or to the
    // output.
    const auto termsAt = [&](int row) {
        const double* cells = tables.fitTable + static_cast<std::size_t>(row) * tables.stride;
        const double u = cells[p], w = cells[q];
        const double all[7] = {0, 1, u, w, u * u, w * w, u * w};
        BasisVector t{};
        for (int i = 1; i <= 6; ++i) t[i] = hasTerm(selection.form, i) ? all[i] : 0.0;
        return t;
    };
    const auto output = [&](const BasisVector& b, int row) {
        double sum = 0;
        const BasisVector t = termsAt(row);
        for (int i = 1; i <= 6; ++i) sum += b[i] * t[i];
        return sum;
    };
    struct Fit {
        BasisVector b;
        OutputRange range;
    };
    // Fits on the rows that the predicate take accepts. The range needs a second pass over the
    // same rows, because it is the span of outputs that exist only once the coefficients are
    // solved.
    const auto fitOn = [&](auto take) {
        NormalMatrix m{};
        BasisVector rhs{};
        // Starting from plus and minus infinity lets the first output set both ends.
        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (int row = 1; row <= n; ++row) {
            if (!take(row)) continue;
            const BasisVector t = termsAt(row);
            for (int i = 1; i <= 6; ++i) {
                rhs[i] += t[i] * tables.y[row];
                for (int j = 1; j <= 6; ++j) m[i][j] += t[i] * t[j];
            }
        }
        // A dropped term leaves its row and column zero. A 1 on the diagonal keeps the system
        // solvable and makes that coefficient 0.
        for (int i = 1; i <= 6; ++i) {
            if (!hasTerm(selection.form, i)) m[i][i] = 1;
        }
        Fit fit{solveNode(selection, m, rhs), {}};
        for (int row = 1; row <= n; ++row) {
            if (!take(row)) continue;
            // std::fmin and std::fmax return the other operand when one is NaN, so an output that
            // is not a number does not move the span.
            low = std::fmin(low, output(fit.b, row));
            high = std::fmax(high, output(fit.b, row));
        }
        if (selection.clip) fit.range = clipRange(low, high, *selection.clip);
        return fit;
    };
    double error = 0, yy = 0;
    for (int f = 0; f < selection.folds; ++f) {
        const auto in = [&](int row) { return foldOf[static_cast<std::size_t>(row)] == f; };
        // The fit sees only rows outside fold f, so neither the coefficients nor the range know
        // the rows scored next.
        const Fit fit = fitOn([&](int row) { return !in(row); });
        for (int row = 1; row <= n; ++row) {
            if (!in(row)) continue;
            const double difference = tables.y[row] - fit.range.keep(output(fit.b, row));
            // Errors and squares of y run on over all folds, and one ratio is taken at the end.
            // Averaging a ratio per fold would weight the rows differently.
            error += difference * difference;
            yy += tables.y[row] * tables.y[row];
        }
    }
    // The fold fits serve only the score. What is returned as the node is this fit on every row.
    const Fit all = fitOn([](int) { return true; });
    return {all.b, all.range, relativeError(error, yy)};
}

struct Case {
    const char* name;
    Selection selection;
};

// Between them the cases cover the three forms, both solvers, ridge on and off, and clipping
// absent, at zero and wider. Members not named keep their defaults.
const Case cases[] = {
    {"quadratic lu", {.criterion = Criterion::kfold, .seed = 42}},
    {"quadratic robust ridge clip",
     {.criterion = Criterion::kfold, .seed = 3, .solver = NodeSolver::robust, .ridge = 0.01, .clip = 0.1}},
    {"linear robust tight clip",
     {.form = NodeForm::linear, .criterion = Criterion::kfold, .folds = 3, .solver = NodeSolver::robust, .clip = 0.0}},
    {"bilinear lu clip, one row a fold",
     {.form = NodeForm::bilinear, .criterion = Criterion::kfold, .folds = 29, .clip = 0.5}},
};

// Loads fresh data before each test. The helpers read it when called, so they must not be used
// before SetUp has run.
class FoldFits : public ::testing::Test {
protected:
    void SetUp() override { loadFixtureData(data, "airqual.dat", 20); }
    LayerTables tables() const { return layerTables(data, data.x, data.x, data.variableCount); }
    std::vector<int> everyColumn() const {
        std::vector<int> columns(static_cast<std::size_t>(data.variableCount));
        // Columns are numbered from 1, so this gives 1 to variableCount.
        std::iota(columns.begin(), columns.end(), 1);
        return columns;
    }
    DataSet data;
};

TEST_F(FoldFits, AgreeWithThePlainComputation) {
    // The last case asks for 29 folds, and foldsOf throws if there are fewer rows than folds.
    ASSERT_LE(29, data.observationCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> foldOf = foldsOf(data.observationCount, c.selection.folds, c.selection.seed);
        const FoldLayout layout(tables(), foldOf, c.selection.folds, everyColumn());
        for (const auto& [p, q] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{1, 3}}) {
            SCOPED_TRACE(std::to_string(p) + "," + std::to_string(q));
            const ScoredFit got = kfoldFit(c.selection, layout, p, q);
            const ScoredFit expected = plainKfold(c.selection, tables(), p, q, foldOf);
            // The tolerance scales with the expected value, as the two computations may differ
            // only in rounding.
            EXPECT_NEAR(got.score, expected.score, 1e-9 * expected.score);
            for (int i = 1; i <= 6; ++i) {
                // For a term the form drops, the expected value is 0 and so is the tolerance,
                // which means the coefficient must be exactly zero.
                EXPECT_NEAR(got.coefficients[i], expected.coefficients[i], 1e-7 * std::fabs(expected.coefficients[i]))
                    << i;
            }
            EXPECT_EQ(got.range.bounded(), expected.range.bounded());
            // Only a bounded range has a width by which the tolerance can be scaled.
            if (expected.range.bounded()) {
                const double width = expected.range.high - expected.range.low;
                EXPECT_NEAR(got.range.low, expected.range.low, 1e-9 * width);
                EXPECT_NEAR(got.range.high, expected.range.high, 1e-9 * width);
            }
        }
    }
}

// One computation whatever the kernel and however many columns are laid
// out: the layer's, the lone pair's (fitAndScore) and either instruction set's.
TEST_F(FoldFits, EveryPathGivesTheSameBits) {
    std::vector<KernelPath> paths{KernelPath::portable};
    // The AVX2 kernel is tried only where the processor has it, since running its instructions
    // elsewhere would end the program.
    if (avx2Available()) paths.push_back(KernelPath::avx2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> foldOf = foldsOf(data.observationCount, c.selection.folds, c.selection.seed);
        // The layout holds every column and is reused for all pairs, unlike the call for a lone
        // pair it is compared with.
        const FoldLayout layer(tables(), foldOf, c.selection.folds, everyColumn());
        for (int p = 1; p < data.variableCount; ++p) {
            for (int q = p + 1; q <= data.variableCount; ++q) {
                const ScoredFit alone = fitAndScore(c.selection, tables(), p, q, foldOf);
                for (const KernelPath path : paths) {
                    const ScoredFit inLayer = kfoldFit(c.selection, layer, p, q, path);
                    EXPECT_EQ(inLayer.score, alone.score) << p << "," << q;
                    for (int i = 1; i <= 6; ++i) EXPECT_EQ(inLayer.coefficients[i], alone.coefficients[i]);
                    EXPECT_EQ(inLayer.range.low, alone.range.low);
                    EXPECT_EQ(inLayer.range.high, alone.range.high);
                }
            }
        }
    }
}

// A node whose output overflows on a row must not be carried, clipped or not.
TEST_F(FoldFits, AnOverflowingNodeIsUnusable) {
    std::vector<Observation> rows;
    // Y equals the first input, so the fit would be nearly perfect without row 7. There the second
    // input is 1e200, whose square exceeds the largest double.
    for (int i = 1; i <= 12; ++i) rows.push_back({double(i), double(i), i == 7 ? 1e200 : double(i % 5)});
    auto set = makeDataSet(rows, 8);
    const LayerTables t = layerTables(*set, set->x, set->x, set->variableCount);
    // Clipping could turn an infinite output into a finite bound and hide the overflow, so the
    // score must be unusable with it as well.
    for (const std::optional<double> clip : {std::optional<double>{}, std::optional<double>{0.1}}) {
        const Selection selection{.criterion = Criterion::kfold, .folds = 3, .clip = clip};
        const std::vector<int> foldOf = foldsOf(set->observationCount, 3, 1);
        EXPECT_EQ(fitAndScore(selection, t, 1, 2, foldOf).score, unusableError);
    }
}

TEST_F(FoldFits, RefuseFoldsOfAnotherTable) {
    const std::vector<int> columns = everyColumn();
    // The fold vector is one row short of the table.
    EXPECT_THROW(FoldLayout(tables(), foldsOf(data.observationCount - 1, 5, 1), 5, columns), std::invalid_argument);
    // Five folds are numbered 0 to 4, so a layout told there are four meets a fold number out of
    // range.
    EXPECT_THROW(FoldLayout(tables(), foldsOf(data.observationCount, 5, 1), 4, columns), std::invalid_argument);
}

}  // namespace
}  // namespace morvale::test
