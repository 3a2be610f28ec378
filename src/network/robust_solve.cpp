#include "network/robust_solve.h"

#include <cmath>
#include <utility>
#include <vector>

#include "network/symmetric_eigen.h"

namespace morvale {

namespace {

constexpr int terms = 6;

using Square = NumberedArray<NumberedArray<double, terms + 1>, terms + 1>;

struct Eigen {
    BasisVector values;  // [k]
    Square vectors;      // [i][k]: element i of eigenvector k
};

// The eigendecomposition of the scaled 6 x 6 matrix, numbered from 1.
Eigen eigenOf(const Square& a) {
    const auto size = static_cast<std::size_t>(terms);
    std::vector<double> elements(size * size);
    for (int i = 1; i <= terms; ++i) {
        for (int j = 1; j <= terms; ++j) elements[static_cast<std::size_t>((i - 1) * terms + j - 1)] = a[i][j];
    }
    const SymmetricEigen found = symmetricEigen(std::move(elements), size);
    Eigen result{};
    for (int k = 1; k <= terms; ++k) {
        result.values[k] = found.values[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= terms; ++i)
            result.vectors[i][k] = found.vectors[static_cast<std::size_t>((i - 1) * terms + k - 1)];
    }
    return result;
}

// x less its part in the span of the given directions (made orthonormal here).
BasisVector withoutParts(BasisVector x, NumberedArray<BasisVector, terms + 1> directions, int count) {
    for (int k = 1; k <= count; ++k) {
        BasisVector& d = directions[k];
        for (int j = 1; j < k; ++j) {
            double along = 0.0;
            for (int i = 1; i <= terms; ++i) along += d[i] * directions[j][i];
            for (int i = 1; i <= terms; ++i) d[i] -= along * directions[j][i];
        }
        double norm = 0.0;
        for (int i = 1; i <= terms; ++i) norm += d[i] * d[i];
        norm = std::sqrt(norm);
        if (norm == 0.0) continue;
        for (int i = 1; i <= terms; ++i) d[i] /= norm;
        double along = 0.0;
        for (int i = 1; i <= terms; ++i) along += x[i] * d[i];
        for (int i = 1; i <= terms; ++i) x[i] -= along * d[i];
    }
    return x;
}

// The solution of the scaled system by Cholesky, when every pivot keeps more
// than choleskyRelativePivot of its diagonal: such a system is, as a rule,
// well clear of the eigenvalues the least-norm solve drops, and both give
// the same solution to rounding, at a fraction of the cost. Terms of scale 0
// solve to 0.
bool solveByCholesky(const Square& scaled, const BasisVector& scale, BasisVector& solution) {
    Square lower{};
    for (int j = 1; j <= terms; ++j) {
        if (scale[j] == 0.0) continue;
        double pivot = scaled[j][j];
        for (int k = 1; k < j; ++k) pivot -= lower[j][k] * lower[j][k];
        if (!(pivot > choleskyRelativePivot * scaled[j][j])) return false;
        lower[j][j] = std::sqrt(pivot);
        for (int i = j + 1; i <= terms; ++i) {
            if (scale[i] == 0.0) continue;
            double sum = scaled[i][j];
            for (int k = 1; k < j; ++k) sum -= lower[i][k] * lower[j][k];
            lower[i][j] = sum / lower[j][j];
        }
    }
    for (int i = 1; i <= terms; ++i) {
        if (scale[i] == 0.0) continue;
        double sum = solution[i];
        for (int k = 1; k < i; ++k) sum -= lower[i][k] * solution[k];
        solution[i] = sum / lower[i][i];
    }
    for (int i = terms; i >= 1; --i) {
        if (scale[i] == 0.0) continue;
        double sum = solution[i];
        for (int k = i + 1; k <= terms; ++k) sum -= lower[k][i] * solution[k];
        solution[i] = sum / lower[i][i];
    }
    return true;
}

// The least-norm solution of the scaled system; ridge added to the scaled
// diagonal of every term but the constant.
BasisVector solveScaled(const NormalMatrix& matrix, const BasisVector& rightHandSide, double ridge) {
    // A term whose column is 0 (or not finite) on every row is left out: its
    // coefficient is 0, as the least-norm solution has it.
    BasisVector scale{};
    for (int i = 1; i <= terms; ++i) {
        const double diagonal = matrix[i][i];
        scale[i] = diagonal > 0.0 && std::isfinite(diagonal) ? 1.0 / std::sqrt(diagonal) : 0.0;
    }
    Square scaled{};
    BasisVector scaledRight{};
    for (int i = 1; i <= terms; ++i) {
        for (int j = 1; j <= terms; ++j) scaled[i][j] = scale[i] * matrix[i][j] * scale[j];
        scaledRight[i] = scale[i] * rightHandSide[i];
        if (i > 1 && scale[i] != 0.0) scaled[i][i] += ridge;
    }
    BasisVector byCholesky = scaledRight;
    if (solveByCholesky(scaled, scale, byCholesky)) {
        for (int i = 1; i <= terms; ++i) byCholesky[i] *= scale[i];
        return byCholesky;
    }
    const Eigen eigen = eigenOf(scaled);
    double largest = 0.0;
    for (int k = 1; k <= terms; ++k) largest = std::fmax(largest, eigen.values[k]);
    BasisVector solution{};
    if (!(largest > 0.0) || !std::isfinite(largest)) return solution;

    NumberedArray<BasisVector, terms + 1> nullDirections{};
    int nullCount = 0;
    for (int k = 1; k <= terms; ++k) {
        const double value = eigen.values[k];
        if (value <= robustRelativeTolerance * largest) {
            ++nullCount;
            for (int i = 1; i <= terms; ++i) nullDirections[nullCount][i] = scale[i] * eigen.vectors[i][k];
            continue;
        }
        double along = 0.0;
        for (int i = 1; i <= terms; ++i) along += eigen.vectors[i][k] * scaledRight[i];
        for (int i = 1; i <= terms; ++i) solution[i] += eigen.vectors[i][k] * (along / value);
    }
    for (int i = 1; i <= terms; ++i) solution[i] *= scale[i];
    // The solutions differ by the dropped directions in the unscaled terms;
    // the least-norm one has no part along them.
    return withoutParts(solution, nullDirections, nullCount);
}

// The ridge's system: the terms centred on their means over the rows, so that
// the penalty shrinks each term's slope and never its level, which the
// constant takes up (the constant's own row and column become those of the
// identity, its coefficient found afterwards from the means).
struct CentredSystem {
    NormalMatrix matrix;
    BasisVector rightHandSide;
};

CentredSystem centred(const NormalMatrix& m, const BasisVector& rhs) {
    CentredSystem c{};
    const double rows = m[1][1];
    c.matrix[1][1] = 1.0;
    for (int i = 2; i <= terms; ++i) {
        for (int j = 2; j <= terms; ++j) c.matrix[i][j] = m[i][j] - m[1][i] * m[1][j] / rows;
        c.rightHandSide[i] = rhs[i] - m[1][i] * rhs[1] / rows;
    }
    return c;
}

}  // namespace

BasisVector solveRobustly(const NormalMatrix& matrix, const BasisVector& rightHandSide, double ridge) {
    if (ridge == 0.0 || !(matrix[1][1] > 0.0)) return solveScaled(matrix, rightHandSide, ridge);
    const CentredSystem c = centred(matrix, rightHandSide);
    BasisVector solution = solveScaled(c.matrix, c.rightHandSide, ridge);
    double level = rightHandSide[1];
    for (int j = 2; j <= terms; ++j) level -= matrix[1][j] * solution[j];
    solution[1] = level / matrix[1][1];
    return solution;
}

}  // namespace morvale
