/*
 * Scores a candidate by k-fold cross-validation from sums per fold, without summing the rows again
 * for each fit. FoldLayout regroups the rows fold by fold and stores the sums that depend on one
 * column, so pairs sharing a column can share them. kfoldFit adds the sums that need both columns,
 * solves one fit without each fold and one on all rows, then measures each row under the fit that
 * left it out. Positions in the layout count from 0 in fold order and are not row numbers.
 */
#include "network/fold_fits.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "network/candidate_kernels.h"
#include "network/node.h"

namespace morvale {

namespace {

using FoldSum = FoldLayout::FoldSum;

constexpr std::size_t index(auto kind) { return static_cast<std::size_t>(kind); }

}  // namespace

FoldLayout::FoldLayout(const LayerTables& tables, const std::vector<int>& foldOf, int folds,
                       std::span<const int> columns)
    : folds_(folds) {
    const int n = tables.observationCount;
    // foldOf is indexed by row number from 1, hence the extra element.
    if (folds < 1 || foldOf.size() != static_cast<std::size_t>(n) + 1) {
        throw std::invalid_argument("folds of another table");
    }
    // Each fold's rows in their order in the table: a counting sort.
    foldStart_.assign(static_cast<std::size_t>(folds) + 1, 0);
    for (int row = 1; row <= n; ++row) {
        const int fold = foldOf[static_cast<std::size_t>(row)];
        if (fold < 0 || fold >= folds) throw std::invalid_argument("a row outside the folds");
        // Counting one place further on lets the running sum below turn counts into starts: folds
        // of 3, 2 and 2 rows give 0, 3, 2, 2 and then 0, 3, 5, 7. The last entry is the end of the
        // last fold.
        ++foldStart_[static_cast<std::size_t>(fold) + 1];
    }
    for (std::size_t f = 1; f < foldStart_.size(); ++f) foldStart_[f] += foldStart_[f - 1];
    std::vector<int> order(static_cast<std::size_t>(n));
    // A separate cursor per fold, because foldStart_ itself must survive. Rows are visited in
    // increasing order, so they stay in that order within a fold.
    std::vector<int> next(foldStart_.begin(), foldStart_.end() - 1);
    for (int row = 1; row <= n; ++row) {
        order[static_cast<std::size_t>(next[static_cast<std::size_t>(foldOf[static_cast<std::size_t>(row)])]++)] = row;
    }

    const std::size_t rows = order.size();
    y_.resize(rows);
    for (std::size_t k = 0; k < rows; ++k) y_[k] = tables.y[order[k]];
    sumY_.assign(static_cast<std::size_t>(folds), 0.0);
    sumYY_.assign(static_cast<std::size_t>(folds), 0.0);
    for (int fold = 0; fold < folds; ++fold) {
        for (int k = first(fold); k < first(fold + 1); ++k) {
            sumY_[static_cast<std::size_t>(fold)] += y(k);
            sumYY_[static_cast<std::size_t>(fold)] += y(k) * y(k);
        }
    }

    int widest = 0;
    for (const int column : columns) widest = std::max(widest, column);
    // Maps a column number to its place in the layout, with -1 for a column that was not asked
    // for; slot relies on that mark.
    slotOf_.assign(static_cast<std::size_t>(widest) + 1, -1);
    values_.resize(columns.size() * rows);
    columnFoldSums_.assign(columns.size() * static_cast<std::size_t>(folds) * foldSumKinds, 0.0);
    for (std::size_t s = 0; s < columns.size(); ++s) {
        const auto column = static_cast<std::size_t>(columns[s]);
        slotOf_[column] = static_cast<int>(s);
        double* u = &values_[s * rows];
        for (std::size_t k = 0; k < rows; ++k) {
            // The table keeps a row's cells together; here a column's values become contiguous, in
            // the same order as y_.
            u[k] = tables.fitTable[static_cast<std::size_t>(order[k]) * tables.stride + column];
        }
        for (int fold = 0; fold < folds; ++fold) {
            double su = 0, suu = 0, suuu = 0, suuuu = 0, syu = 0, syuu = 0;
            for (auto k = static_cast<std::size_t>(first(fold)); k < static_cast<std::size_t>(first(fold + 1)); ++k) {
                const double uu = u[k] * u[k], uuu = uu * u[k], yu = y_[k] * u[k];
                su += u[k];
                suu += uu;
                suuu += uuu;
                suuuu += uuu * u[k];
                syu += yu;
                syuu += yu * u[k];
            }
            // Sums are stored by slot, then fold, then kind. With 5 folds, slot 1 and fold 2 use
            // block 1 * 5 + 2 = 7; columnSum must compute the same place.
            double* sums =
                &columnFoldSums_[(s * static_cast<std::size_t>(folds) + static_cast<std::size_t>(fold)) * foldSumKinds];
            sums[index(FoldSum::u)] = su, sums[index(FoldSum::uu)] = suu, sums[index(FoldSum::uuu)] = suuu;
            sums[index(FoldSum::uuuu)] = suuuu, sums[index(FoldSum::yu)] = syu, sums[index(FoldSum::yuu)] = syuu;
        }
    }
}

std::size_t FoldLayout::slot(int column) const {
    const auto c = static_cast<std::size_t>(column);
    // The sign is tested on the original int, since a negative column becomes a huge number in the
    // cast.
    if (column < 0 || c >= slotOf_.size() || slotOf_[c] < 0) throw std::out_of_range("a column not laid out");
    return static_cast<std::size_t>(slotOf_[c]);
}

// The pointer leads into the layout, is indexed by position and lasts no longer than the layout.
const double* FoldLayout::values(int column) const { return &values_[slot(column) * y_.size()]; }

double FoldLayout::columnSum(int column, int fold, FoldSum kind) const {
    return columnFoldSums_[(slot(column) * static_cast<std::size_t>(folds_) + static_cast<std::size_t>(fold)) *
                               foldSumKinds +
                           index(kind)];
}

namespace {

// The sums over some rows that a pair's normal equations are made of.
enum Moment : std::uint8_t {
    count,
    y,
    u,
    uu,
    uuu,
    uuuu,
    yu,
    yuu,
    v,
    vv,
    vvv,
    vvvv,
    yv,
    yvv,  // one column's, from the layout
    // From here to yuv the entries must stay together: foldMoments gives the kernel the address of
    // this one to write the pair's sums to.
    uv,
    uvv,
    uuv,
    uuvv,
    uuuv,
    uvvv,
    yuv,  // the pair's own
    momentCount
};
using Moments = std::array<double, momentCount>;

// The sums of pair (p, q) over the rows of each fold: one pass.
std::vector<Moments> foldMoments(const FoldLayout& layout, int p, int q, const CandidateKernel& kernel) {
    const FoldPairColumns columns{layout.values(p), layout.values(q), layout.ys()};
    std::vector<Moments> moments(static_cast<std::size_t>(layout.folds()));
    for (int fold = 0; fold < layout.folds(); ++fold) {
        Moments& m = moments[static_cast<std::size_t>(fold)];
        // The kernel takes an inclusive last position, hence the - 1; an empty fold gets a last
        // position just before its first.
        kernel.foldPairSums(columns, layout.first(fold), layout.first(fold + 1) - 1, &m[uv]);
        m[count] = layout.count(fold), m[y] = layout.sumY(fold);
        const auto column = [&](int c, FoldSum kind) { return layout.columnSum(c, fold, kind); };
        m[u] = column(p, FoldSum::u), m[uu] = column(p, FoldSum::uu), m[uuu] = column(p, FoldSum::uuu);
        m[uuuu] = column(p, FoldSum::uuuu), m[yu] = column(p, FoldSum::yu), m[yuu] = column(p, FoldSum::yuu);
        // The layout names a column's sums after u whichever side it is on, so q's sums are read
        // under the u kinds and stored as v.
        m[v] = column(q, FoldSum::u), m[vv] = column(q, FoldSum::uu), m[vvv] = column(q, FoldSum::uuu);
        m[vvvv] = column(q, FoldSum::uuuu), m[yv] = column(q, FoldSum::yu), m[yvv] = column(q, FoldSum::yuu);
    }
    return moments;
}

// The sums of every fold but `left` (none left out when left is the fold
// count), added in fold order.
Moments withoutFold(const std::vector<Moments>& folds, std::size_t left) {
    Moments total{};
    for (std::size_t f = 0; f < folds.size(); ++f) {
        // Adding up the kept folds avoids the cancellation of subtracting one from a grand total.
        // Fold sums 3, 5 and 7 without fold 1 give 10; with left = 3 nothing is skipped and the
        // sum is 15.
        if (f == left) continue;
        for (std::size_t i = 0; i < total.size(); ++i) total[i] += folds[f][i];
    }
    return total;
}

// The node's coefficients from the sums; a term the form lacks gets a row
// and column of the identity and no right-hand side, so it solves to 0.
BasisVector solveMoments(const Selection& selection, const Moments& s) {
    // Row and column 0 are padding so that indices match the terms 1, u, v, u*u, v*v, u*v. Entry
    // [2][5], for instance, is u times v*v, the moment uvv.
    const double upper[7][7] = {
        {},
        {0, s[count], s[u], s[v], s[uu], s[vv], s[uv]},
        {0, 0, s[uu], s[uv], s[uuu], s[uvv], s[uuv]},
        {0, 0, 0, s[vv], s[uuv], s[vvv], s[uvv]},
        {0, 0, 0, 0, s[uuuu], s[uuvv], s[uuuv]},
        {0, 0, 0, 0, 0, s[vvvv], s[uvvv]},
        {0, 0, 0, 0, 0, 0, s[uuvv]},
    };
    const double right[7] = {0, s[y], s[yu], s[yv], s[yuu], s[yvv], s[yuv]};
    NormalMatrix m{};
    BasisVector rhs{};
    for (int i = 1; i <= 6; ++i) {
        const bool kept = hasTerm(selection.form, i);
        for (int j = 1; j <= 6; ++j) {
            // If either term is missing the entry comes from the identity; otherwise entries below
            // the diagonal are read from their mirror image. A linear node gets m[4][4] = 1 and
            // m[1][4] = 0.
            m[i][j] = !kept || !hasTerm(selection.form, j) ? (i == j ? 1.0 : 0.0) : j >= i ? upper[i][j] : upper[j][i];
        }
        rhs[i] = kept ? right[i] : 0.0;
    }
    return solveNode(selection, m, rhs);
}

}  // namespace

ScoredFit kfoldFit(const Selection& selection, const FoldLayout& layout, int p, int q, KernelPath path) {
    const CandidateKernel& kernel = candidateKernel(path);
    const int folds = layout.folds();
    const auto all = static_cast<std::size_t>(folds);  // the fit on every row, after the folds'
    const std::vector<Moments> moments = foldMoments(layout, p, q, kernel);
    std::vector<BasisVector> solved(all + 1);
    std::vector<double> coefficients;
    for (std::size_t f = 0; f <= all; ++f) {
        // For f equal to the fold count no fold matches, so the last fit uses all the rows. Five
        // folds make six fits.
        solved[f] = solveMoments(selection, withoutFold(moments, f));
        // Element 0 of a solution is unused and dropped, so the coefficients of fit f start at 6 *
        // f.
        coefficients.insert(coefficients.end(), &solved[f][1], &solved[f][1] + 6);
    }

    // Each row's output under its own fold's fit, and the spans of the fit
    // on all rows and, with the clip, of every fit a row trains.
    const double infinity = std::numeric_limits<double>::infinity();
    // The spans start inverted so that the first output can set both ends. One that is never
    // updated stays inverted, and clipRange then gives no bounds.
    std::vector<OutputSpan> spans(all + 1, OutputSpan{infinity, -infinity, 0.0});
    std::vector<double> own(static_cast<std::size_t>(layout.rows()));
    // These are pointers into the vectors above, so none of them may be resized until the loop
    // over the folds is done.
    FoldOutputs outputs{layout.values(p),           layout.values(q), coefficients.data(), folds + 1, 0,
                        selection.clip.has_value(), own.data(),       spans.data()};
    for (int fold = 0; fold < folds; ++fold) {
        // Tells the kernel which fit left these rows out, and so whose outputs belong in own.
        outputs.ownFold = fold;
        kernel.foldOutputs(outputs, layout.first(fold), layout.first(fold + 1) - 1);
    }
    std::vector<OutputRange> ranges(all + 1);
    if (selection.clip) {
        for (std::size_t f = 0; f <= all; ++f) ranges[f] = clipRange(spans[f].low, spans[f].high, *selection.clip);
    }
    double error = 0, yy = 0;
    for (int fold = 0; fold < folds; ++fold) {
        // The bounds come from the fit that did not see this fold, so its held-out rows do not
        // influence their own clipping.
        const OutputRange& range = ranges[static_cast<std::size_t>(fold)];
        for (int k = layout.first(fold); k < layout.first(fold + 1); ++k) {
            const double difference = layout.y(k) - range.keep(own[static_cast<std::size_t>(k)]);
            error += difference * difference;
        }
        // Squared Y covers all the rows, since each row is held out once.
        yy += layout.sumYY(fold);
    }
    // A node that overflows on any observation must not feed the next layer.
    const bool finite = spans[all].nonFinite == 0.0;
    // The node returned is the fit on all rows, while its score comes from the folds' fits.
    return {solved[all], ranges[all], finite ? relativeError(error, yy) : unusableError};
}

}  // namespace morvale
