#include "network/symmetric_eigen.h"

#include <cmath>

namespace morvale {

namespace {

// Far more than the sweeps that take the off-diagonal to its rounding level.
constexpr int mostSweeps = 100;
// The off-diagonal's share of the squared elements below which it is rounding.
constexpr double negligibleOffDiagonal = 1e-36;

}  // namespace

SymmetricEigen symmetricEigen(std::vector<double> a, std::size_t size) {
    const auto at = [size](std::size_t i, std::size_t j) { return i * size + j; };
    SymmetricEigen result{std::vector<double>(size), std::vector<double>(size * size, 0.0)};
    std::vector<double>& v = result.vectors;
    for (std::size_t i = 0; i < size; ++i) v[at(i, i)] = 1.0;
    for (int sweep = 0; sweep < mostSweeps; ++sweep) {
        double off = 0.0, all = 0.0;
        for (std::size_t i = 0; i < size; ++i) {
            all += a[at(i, i)] * a[at(i, i)];
            for (std::size_t j = i + 1; j < size; ++j) off += a[at(i, j)] * a[at(i, j)];
        }
        if (off == 0.0 || off < negligibleOffDiagonal * all) break;
        for (std::size_t p = 0; p + 1 < size; ++p) {
            for (std::size_t q = p + 1; q < size; ++q) {
                if (a[at(p, q)] == 0.0) continue;
                const double theta = (a[at(q, q)] - a[at(p, p)]) / (2.0 * a[at(p, q)]);
                const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                // The rotation of columns p and q, then of rows p and q, then of the vectors' columns.
                const auto rotate = [c, s](double& x, double& y) {
                    const double keptX = x;
                    x = c * keptX - s * y;
                    y = s * keptX + c * y;
                };
                for (std::size_t k = 0; k < size; ++k) rotate(a[at(k, p)], a[at(k, q)]);
                for (std::size_t k = 0; k < size; ++k) rotate(a[at(p, k)], a[at(q, k)]);
                for (std::size_t k = 0; k < size; ++k) rotate(v[at(k, p)], v[at(k, q)]);
            }
        }
    }
    for (std::size_t k = 0; k < size; ++k) result.values[k] = a[at(k, k)];
    return result;
}

}  // namespace morvale
