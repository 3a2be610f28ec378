/*
 * Fits one candidate node on two columns of a layer's table and scores it as a Selection asks.
 * fitAndScore is the way in: it hands kfold to kfoldFit over a FoldLayout, while score handles the
 * other criteria by summing normal equations row by row, solving them through solveNode and
 * dividing squared residuals by squared Y. A predicate picks the rows a step works on, so fitting,
 * clipping and scoring walk the table alike. Clip bounds come from the fitted coefficients, so a
 * fit precedes its range and the range precedes the score.
 */
#include "network/criteria.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "dataset/splits.h"
#include "network/fold_fits.h"
#include "network/robust_solve.h"

namespace morvale {

namespace {

using Terms = NumberedArray<double, 7>;  // [1..6]: 1, u, w, u*u, w*w, u*w

Terms terms(NodeForm form, double u, double w) {
    const double all[6] = {1, u, w, u * u, w * w, u * w};
    Terms t{};
    // A missing term is replaced by 0, not multiplied by it, so an infinite u*u cannot turn the
    // sums of a linear node into NaN.
    for (int i = 1; i <= 6; ++i) t[i] = hasTerm(form, i) ? all[i - 1] : 0.0;
    return t;
}

// Two columns of the fit table seen as a node's inputs, rows counted from 1. It refers to the
// tables without owning them, so it must not outlive them.
struct Rows {
    const LayerTables& tables;
    int p, q;
    NodeForm form;

    Terms at(int row) const {
        const double* cells = tables.fitTable + static_cast<std::size_t>(row) * tables.stride;
        return terms(form, cells[p], cells[q]);
    }
    double y(int row) const { return tables.y[row]; }
};

// Sums over the rows for which take(row) holds; a term the form lacks gets a
// row and column of the identity and no right-hand side, so its coefficient
// solves to exactly 0 and the others as if it were not there.
template <typename Take>
BasisVector fit(const Selection& selection, const Rows& rows, int last, Take take) {
    NormalMatrix m{};
    BasisVector rhs{};
    for (int row = 1; row <= last; ++row) {
        if (!take(row)) continue;
        const Terms t = rows.at(row);
        for (int i = 1; i <= 6; ++i) {
            rhs[i] += t[i] * rows.y(row);
            for (int j = 1; j <= 6; ++j) m[i][j] += t[i] * t[j];
        }
    }
    for (int i = 1; i <= 6; ++i) {
        // In a linear node, for example, rows and columns 4 to 6 hold zeros by now, so a 1 on
        // their diagonal leaves terms 1 to 3 untouched.
        if (!hasTerm(rows.form, i)) m[i][i] = 1;
    }
    return solveNode(selection, m, rhs);
}

double output(const BasisVector& b, const Terms& t, const OutputRange& range = {}) {
    double sum = 0;
    for (int i = 1; i <= 6; ++i) sum += b[i] * t[i];
    return range.keep(sum);
}

struct Fit {
    BasisVector coefficients;
    OutputRange range;
};

// The span of the fit's outputs on the rows it was fitted on, widened by
// margin of it on both sides; unbounded without a margin.
template <typename Take>
OutputRange rangeOf(const Rows& rows, const BasisVector& b, int last, Take take, std::optional<double> margin) {
    if (!margin) return {};
    // With no row taken, low stays above high, which clipRange answers with no bounds. fmin and
    // fmax pass over a NaN output; an infinite one makes the span infinite and so also ends
    // without bounds.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int row = 1; row <= last; ++row) {
        if (!take(row)) continue;
        const double value = output(b, rows.at(row));
        low = std::fmin(low, value);
        high = std::fmax(high, value);
    }
    return clipRange(low, high, *margin);
}

template <typename Take>
Fit clippedFit(const Selection& selection, const Rows& rows, int last, Take take) {
    // The same take goes to both steps, because the range is defined on the rows the coefficients
    // came from.
    const BasisVector b = fit(selection, rows, last, take);
    return {b, rangeOf(rows, b, last, take, selection.clip)};
}

struct Squares {
    double error = 0, y = 0;
};

template <typename Take>
Squares squares(const Rows& rows, const Fit& fit, int last, Take take) {
    Squares s;
    for (int row = 1; row <= last; ++row) {
        if (!take(row)) continue;
        const double difference = rows.y(row) - output(fit.coefficients, rows.at(row), fit.range);
        s.error += difference * difference;
        s.y += rows.y(row) * rows.y(row);
    }
    return s;
}

// Each row's residual of the fit on all rows divided by 1 - its leverage,
// the leverage from the inverse of the normal matrix.
double pressError(const Selection& selection, const Rows& rows, const BasisVector& b, int n) {
    NormalMatrix m{};
    for (int row = 1; row <= n; ++row) {
        const Terms t = rows.at(row);
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) m[i][j] += t[i] * t[j];
        }
    }
    for (int i = 1; i <= 6; ++i) {
        if (!hasTerm(rows.form, i)) m[i][i] = 1;
    }
    // The solver that made the coefficients inverts the matrix, one unit vector at a time, so a
    // ridge enters the leverage as it entered the fit.
    NumberedArray<BasisVector, 7> inverse{};  // [j]: column j
    for (int j = 1; j <= 6; ++j) {
        BasisVector unit{};
        unit[j] = 1;
        inverse[j] = solveNode(selection, m, unit);
    }
    double sum = 0;
    for (int row = 1; row <= n; ++row) {
        const Terms t = rows.at(row);
        double leverage = 0;
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) leverage += t[i] * inverse[j][i] * t[j];
        }
        // The division stands in for refitting without the row: a residual of 3 at leverage 0.25
        // counts as 3 / 0.75 = 4. A leverage of exactly 1 yields infinity or NaN, which
        // relativeError turns into unusableError.
        const double residual = (rows.y(row) - output(b, t)) / (1 - leverage);
        sum += residual * residual;
    }
    return sum;
}

}  // namespace

bool hasTerm(NodeForm form, int term) {
    switch (form) {
    case NodeForm::linear: return term <= 3;
    case NodeForm::bilinear: return term <= 3 || term == 6;
    case NodeForm::quadratic: break;
    }
    return true;
}

namespace {

template <typename Value, std::size_t count>
std::string_view nameIn(const std::array<NamedChoice<Value>, count>& names, Value value) {
    for (const auto& [name, named] : names) {
        if (named == value) return name;
    }
    // A value that is not in the table gives an empty name, not an error.
    return {};
}

}  // namespace

std::string_view criterionName(Criterion criterion) { return nameIn(criterionNames, criterion); }

std::string_view solverName(NodeSolver solver) { return nameIn(solverNames, solver); }

BasisVector solveNode(const Selection& selection, const NormalMatrix& matrix, const BasisVector& rightHandSide) {
    // The ridge is passed to the robust solver alone; under lu it has no effect.
    if (selection.solver == NodeSolver::robust) return solveRobustly(matrix, rightHandSide, selection.ridge);
    return solveNormalEquations(matrix, rightHandSide);
}

// An empty result means accepted. With 10 observations kfold takes 2 to 10 folds; the other
// criteria pass whatever folds holds.
Refusal foldsRefusal(const Selection& selection, int observations) {
    if (selection.criterion != Criterion::kfold || (selection.folds >= 2 && selection.folds <= observations)) {
        return std::nullopt;
    }
    return "must be 2 to the number of observations, " + std::to_string(observations);
}

std::vector<int> foldsOf(int rows, int folds, std::uint64_t seed) {
    if (folds < 2 || folds > rows) throw std::invalid_argument("folds must be 2 to the number of rows");
    const std::vector<int> order = shuffledRows(rows, seed);
    std::vector<int> foldOf(static_cast<std::size_t>(rows) + 1, 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Dealing by position in the shuffled order: 7 rows in 3 folds go to 0, 1, 2, 0, 1, 2, 0,
        // which makes folds of 3, 2 and 2 rows.
        foldOf[static_cast<std::size_t>(order[k])] = static_cast<int>(k % static_cast<std::size_t>(folds));
    }
    return foldOf;
}

namespace {

ScoredFit score(const Selection& selection, const Rows& rows) {
    // Rows 1 to t train and rows t + 1 to n check, so the split is by position in the table.
    const int t = rows.tables.trainingCount, n = rows.tables.observationCount;
    const auto training = [t](int row) { return row <= t; };
    const auto checking = [t](int row) { return row > t; };
    const auto all = [](int) { return true; };
    switch (selection.criterion) {
    case Criterion::checking: {
        const Fit f = clippedFit(selection, rows, n, training);
        const Squares s = squares(rows, f, n, checking);
        return {f.coefficients, f.range, relativeError(s.error, s.y)};
    }
    case Criterion::symmetric: {
        const Fit onTraining = clippedFit(selection, rows, n, training);
        const Fit onChecking = clippedFit(selection, rows, n, checking);
        const Squares a = squares(rows, onTraining, n, checking);
        const Squares b = squares(rows, onChecking, n, training);
        // Both errors are pooled before dividing: errors 2 and 4 over squared Y of 10 and 20 give
        // 6 / 30 = 0.2. The fit on the checking rows serves the score only; the node keeps the
        // training fit.
        return {onTraining.coefficients, onTraining.range, relativeError(a.error + b.error, a.y + b.y)};
    }
    case Criterion::press: {
        const Fit f = clippedFit(selection, rows, n, all);
        return {f.coefficients, f.range,
                relativeError(pressError(selection, rows, f.coefficients, n), squares(rows, f, n, all).y)};
    }
    case Criterion::kfold: break;
    }
    // fitAndScore returns for kfold before it calls score, so this is reached only if that branch
    // is changed.
    throw std::invalid_argument("kfold is scored from the folds' sums");
}

}  // namespace

OutputRange clipRange(double low, double high, double margin) {
    // Written as a negation so that a NaN bound fails it too. The second test catches infinite
    // ends and a difference that overflows.
    if (!(low <= high) || !std::isfinite(high - low)) return {};
    const double widening = margin * (high - low);
    // Outputs from 2 to 12 with a margin of 0.1 are widened by 1 on both sides, to 1..13.
    return {low - widening, high + widening};
}

ScoredFit fitAndScore(const Selection& selection, const LayerTables& tables, int p, int q,
                      const std::vector<int>& foldOf) {
    if (selection.criterion == Criterion::kfold) {
        const int columns[] = {p, q};
        return kfoldFit(selection, FoldLayout(tables, foldOf, selection.folds, columns), p, q);
    }
    const Rows rows{tables, p, q, selection.form};
    ScoredFit scored = score(selection, rows);
    // A node that overflows on any observation must not feed the next layer:
    // its outputs are computed as the next layer's columns will be.
    const BasisVector& k = scored.coefficients;
    NetworkNode node;
    node.a = k[1], node.b = k[2], node.c = k[3], node.d = k[4], node.e = k[5], node.f = k[6];
    node.range = scored.range;
    // This covers the training rows as well, whose outputs the checking criterion does not look
    // at. Only the score changes; the coefficients and range are returned as fitted.
    for (int row = 1; row <= tables.observationCount; ++row) {
        const double* cells = tables.fitTable + static_cast<std::size_t>(row) * tables.stride;
        if (!std::isfinite(nodePolynomial(node, cells[p], cells[q]))) scored.score = unusableError;
    }
    return scored;
}

}  // namespace morvale
