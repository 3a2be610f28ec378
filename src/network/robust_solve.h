// A least-squares node solve that stays sound where the menus' LU does not:
// on rank-deficient, collinear and badly scaled training rows.
#pragma once

#include "network/fitting.h"

namespace morvale {

// Below this fraction of the largest eigenvalue of the scaled normal matrix an
// eigenvalue is taken for rounding noise: about the square of a singular value
// a millionth of the largest, far above the noise of forming the sums.
constexpr double robustRelativeTolerance = 1e-12;

// A Cholesky pivot at or below this fraction of its diagonal sends the
// solve to the eigendecomposition. A rule of thumb, not a bound: pivots
// above it do not prove every eigenvalue above robustRelativeTolerance,
// but a system that has nearly lost a direction shows it in a pivot far
// sooner than that, and is then solved as one that has lost it would be.
constexpr double choleskyRelativePivot = 1e-9;

// The coefficients of the normal equations from the columns scaled to unit
// diagonal, by Cholesky where every pivot passes choleskyRelativePivot and
// otherwise by a symmetric eigendecomposition. Directions with eigenvalues
// below robustRelativeTolerance of the largest are dropped, and of the
// solutions left the one of least norm is returned, as a least-squares solve
// of the rows themselves gives it. A ridge above 0 is the penalty of ridge
// regression on the terms centred on their means and scaled to unit
// diagonal: it shrinks every slope and never the constant.
BasisVector solveRobustly(const NormalMatrix& matrix, const BasisVector& rightHandSide, double ridge = 0.0);

}  // namespace morvale
