// The eigendecomposition of a symmetric matrix of any size, by cyclic
// Jacobi rotations: the same steps on every machine, and accurate for the
// small eigenvalues of a nearly singular matrix.
#pragma once

#include <cstddef>
#include <vector>

namespace morvale {

struct SymmetricEigen {
    std::vector<double> values;   // [k]
    std::vector<double> vectors;  // [i * size + k]: element i of eigenvector k, orthonormal
};

// matrix holds size x size elements by rows; only its symmetry is assumed.
SymmetricEigen symmetricEigen(std::vector<double> matrix, std::size_t size);

}  // namespace morvale
