// Least-squares fit of one candidate node on the training rows of two columns
// p < q of x (n2 = column p, n3 = column q), and its score on the checking rows.
#pragma once

#include <span>

#include "dataset/data_set.h"
#include "network/layer_columns.h"
#include "network/scores.h"

namespace morvale {

// Indexed from 1 like the basis terms 1, u, v, u*u, v*v, u*v; column 7 of a
// NormalMatrix carries the right-hand side only inside the solve.
using NormalMatrix = NumberedArray<NumberedArray<double, 8>, 7>;
using BasisVector = NumberedArray<double, 7>;  // right-hand side, or coefficients A..F

constexpr double pivotTolerance = 1e-10;

NormalMatrix buildNormalMatrix(const DataTable& data, int p, int q);
BasisVector buildRightHandSide(const DataTable& data, int p, int q);
// The same on the fit table of tables of any size.
NormalMatrix buildNormalMatrix(const LayerTables& tables, int p, int q);
BasisVector buildRightHandSide(const LayerTables& tables, int p, int q);

// Doolittle LU without pivoting; a pivot below pivotTolerance counts as an
// exactly degenerate direction whose coefficient becomes 0. Never fails.
BasisVector solveNormalEquations(const NormalMatrix& matrix, const BasisVector& rightHandSide);

// Relative squared error on the checking rows: 0 for a perfect fit, 1 for
// outputs that are all 0 (outputs[r] for observation r); unusableError when it is not a finite number.
double candidateError(const DataTable& data, std::span<const double> outputs, int blockRows = defaultBlockRows);

// The error from its two sums over the checking rows, as candidateError gives it.
double relativeError(double squaredError, double squaredOutput);

}  // namespace morvale
