/*
 * Builds the six-term normal equations of a candidate node from the training rows, solves them,
 * and turns squared sums into a relative error. Matrix and right-hand side are summed separately
 * but over the same blocks of rows, then joined as column 7 inside solveNormalEquations.
 * Floating-point sums depend on the order of addition, so a change to the blocks or to how
 * products are grouped can change the last bits of the coefficients.
 */
#include "network/fitting.h"

#include <cmath>

#include "network/candidate_fits.h"

namespace morvale {

namespace {

const double* fitRow(const LayerTables& tables, int row) {
    return tables.fitTable + static_cast<std::size_t>(row) * tables.stride;
}

// The upper triangle of the normal matrix over rows first..last, m[1][1] aside.
void addNormalSums(NormalMatrix& m, const LayerTables& tables, int p, int q, int first, int last) {
    for (int row = first; row <= last; ++row) {
        const double u = fitRow(tables, row)[p];
        const double v = fitRow(tables, row)[q];
        // Entry [i][j] sums the product of terms i and j, so [2][5] is u times v*v. Some products
        // recur, such as u*v in [1][6] and [2][3].
        m[1][2] += u;
        m[1][3] += v;
        m[1][4] += u * u;
        m[1][5] += v * v;
        m[1][6] += u * v;
        m[2][2] += u * u;
        m[2][3] += u * v;
        m[2][4] += u * u * u;
        m[2][5] += u * v * v;
        m[2][6] += u * u * v;
        m[3][3] += v * v;
        m[3][4] += u * u * v;
        m[3][5] += v * v * v;
        m[3][6] += u * v * v;
        m[4][4] += u * u * u * u;
        m[4][5] += u * u * v * v;
        m[4][6] += u * u * u * v;
        m[5][5] += v * v * v * v;
        m[5][6] += u * v * v * v;
        m[6][6] += u * u * v * v;
    }
}

void addRightHandSides(BasisVector& rhs, const LayerTables& tables, int p, int q, int first, int last) {
    for (int row = first; row <= last; ++row) {
        const double y = tables.y[row];
        const double u = fitRow(tables, row)[p];
        const double v = fitRow(tables, row)[q];
        rhs[1] += y * 1.0;
        rhs[2] += y * u;
        rhs[3] += y * v;
        rhs[4] += y * u * u;
        rhs[5] += y * v * v;
        rhs[6] += y * u * v;
    }
}

// A table of sums over rows first..last by blocks: part(table, from, to)
// adds each block's rows to a zeroed table, which is then added to the total.
template <class Table, class Part>
Table sumTableByBlocks(int first, int last, int blockRows, Part part) {
    Table total{};
    forEachBlock(first, last, blockRows, [&](int from, int to, bool firstPart) {
        Table sums{};
        part(sums, from, to);
        // The first block becomes the total as it stands; later blocks are added to it entry by
        // entry.
        if (firstPart) {
            total = sums;
            return;
        }
        for (std::size_t i = 0; i < total.size(); ++i) {
            // One template serves both shapes: a matrix has entries with a size of their own and
            // needs the inner loop, a vector has plain numbers.
            if constexpr (requires { total[i].size(); }) {
                for (std::size_t j = 0; j < total[i].size(); ++j) total[i][j] = total[i][j] + sums[i][j];
            } else {
                total[i] = total[i] + sums[i];
            }
        }
    });
    return total;
}

}  // namespace

NormalMatrix buildNormalMatrix(const DataTable& data, int p, int q) {
    return buildNormalMatrix(layerTables(data, data.x, data.x, data.variableCount), p, q);
}

BasisVector buildRightHandSide(const DataTable& data, int p, int q) {
    return buildRightHandSide(layerTables(data, data.x, data.x, data.variableCount), p, q);
}

NormalMatrix buildNormalMatrix(const LayerTables& tables, int p, int q) {
    NormalMatrix m = sumTableByBlocks<NormalMatrix>(
        1, tables.trainingCount, tables.blockRows,
        [&](NormalMatrix& part, int first, int last) { addNormalSums(part, tables, p, q, first, last); });
    // The constant term squared is 1 on each row, so its sum is the row count; addNormalSums
    // leaves this entry at 0.
    m[1][1] = tables.trainingCount;
    // The solver reads below the diagonal too, so the triangle is mirrored once the block totals
    // are complete.
    for (int i = 2; i <= 6; ++i) {
        for (int j = 1; j < i; ++j) m[i][j] = m[j][i];
    }
    return m;
}

BasisVector buildRightHandSide(const LayerTables& tables, int p, int q) {
    return sumTableByBlocks<BasisVector>(
        1, tables.trainingCount, tables.blockRows,
        [&](BasisVector& part, int first, int last) { addRightHandSides(part, tables, p, q, first, last); });
}

BasisVector solveNormalEquations(const NormalMatrix& matrix, const BasisVector& rightHandSide) {
    NormalMatrix a = matrix;
    // The right-hand side travels in the working copy's spare column; the caller's matrix stays
    // unchanged.
    for (int i = 1; i <= 6; ++i) a[i][7] = rightHandSide[i];

    // This reads the working matrix, so it is meaningful for k only once row k has been
    // eliminated. Both loops below ask about finished rows.
    auto degenerate = [&](int k) { return std::fabs(a[k][k]) < pivotTolerance; };
    for (int i = 2; i <= 6; ++i) {
        for (int j = 1; j < i; ++j) {
            if (degenerate(j)) {
                a[i][j] = 0.0;
                continue;
            }
            double sum = a[i][j];
            for (int k = 1; k < j; ++k) sum -= a[i][k] * a[k][j];
            // The multipliers of L replace the entries left of the diagonal. For rows (4, 2) and
            // (2, 5) the multiplier is 2 / 4 = 0.5, and the next pivot becomes 5 - 0.5 * 2 = 4.
            a[i][j] = sum / a[j][j];
        }
        for (int j = i; j <= 6; ++j) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
    }
    // Forward substitution: L has an implied diagonal of 1, so nothing is divided. Right-hand
    // sides 8 and 12 of the same example become 8 and 12 - 0.5 * 8 = 8.
    for (int i = 1; i <= 6; ++i) {
        double sum = a[i][7];
        for (int k = 1; k < i; ++k) sum -= a[i][k] * a[k][7];
        a[i][7] = sum;
    }
    // Back substitution runs from the last term, since each row needs the coefficients after it: 8
    // / 4 = 2, then (8 - 2 * 2) / 4 = 1. A degenerate term set to 0 adds nothing to the rows
    // above.
    for (int i = 6; i >= 1; --i) {
        if (degenerate(i)) {
            a[i][7] = 0.0;
            continue;
        }
        double sum = a[i][7];
        for (int k = 6; k > i; --k) sum -= a[i][k] * a[k][7];
        a[i][7] = sum / a[i][i];
    }

    BasisVector coefficients{};
    for (int i = 1; i <= 6; ++i) coefficients[i] = a[i][7];
    return coefficients;
}

double candidateError(const DataTable& data, std::span<const double> outputs, int blockRows) {
    // Outputs are indexed by observation number, so the span needs observationCount + 1 elements
    // and element 0 is not read.
    const auto difference = [&](int row) { return data.y[row] - outputs[static_cast<std::size_t>(row)]; };
    const int first = data.trainingCount + 1, last = data.observationCount;
    return relativeError(
        sumByBlocks(first, last, blockRows, [&](int row) { return difference(row) * difference(row); }),
        sumByBlocks(first, last, blockRows, [&](int row) { return data.y[row] * data.y[row]; }));
}

double relativeError(double squaredError, double squaredOutput) {
    // Y values that are all 0 leave nothing to measure against. Otherwise an error of 2 over 8
    // gives 0.25, and a quotient that is NaN or infinite becomes unusableError as well.
    if (squaredOutput == 0.0) return unusableError;
    const double error = squaredError / squaredOutput;
    return std::isfinite(error) ? error : unusableError;
}

}  // namespace morvale
