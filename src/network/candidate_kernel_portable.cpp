// The candidate kernel on four plain doubles, for any processor.
#include <cmath>

#include "network/candidate_kernels.h"
#include "network/fitting.h"

namespace morvale {
namespace {

// Four doubles handled as one vector, each lane on its own. It offers the same operations as the
// AVX2 Lanes, because candidate_kernel.inc is included after either type and its templates are
// instantiated with it; an operation the kernel needs has to exist in both.
struct Lanes {
    double v[4];

    static Lanes zero() { return {{0, 0, 0, 0}}; }
    static Lanes broadcast(double x) { return {{x, x, x, x}}; }
    static Lanes load(const double* from) { return {{from[0], from[1], from[2], from[3]}}; }
    // Reads only the first lanes values and leaves the others 0, so a run that is no multiple of
    // four is not read past its end: lanes = 3 gives from[0], from[1], from[2], 0. lanes may be at
    // most 4.
    static Lanes load(const double* from, int lanes) {
        Lanes result = zero();
        for (int l = 0; l < lanes; ++l) result.v[l] = from[l];
        return result;
    }
    static Lanes gather(const double* base, const std::size_t (&index)[4]) {
        return {{base[index[0]], base[index[1]], base[index[2]], base[index[3]]}};
    }
    void store(double* to) const {
        for (int l = 0; l < 4; ++l) to[l] = v[l];
    }
};

template <class Operation>
Lanes each(Lanes x, Lanes y, Operation operation) {
    Lanes result;
    for (int l = 0; l < 4; ++l) result.v[l] = operation(x.v[l], y.v[l]);
    return result;
}

Lanes operator+(Lanes x, Lanes y) {
    return each(x, y, [](double s, double t) { return s + t; });
}
Lanes operator-(Lanes x, Lanes y) {
    return each(x, y, [](double s, double t) { return s - t; });
}
Lanes operator*(Lanes x, Lanes y) {
    return each(x, y, [](double s, double t) { return s * t; });
}
Lanes operator/(Lanes x, Lanes y) {
    return each(x, y, [](double s, double t) { return s / t; });
}
Lanes magnitude(Lanes x) {
    return each(x, x, [](double s, double) { return std::fabs(s); });
}
// Gives y when the two are equal or either is NaN, as _mm256_max_pd does; std::max would give x
// there. smaller follows _mm256_min_pd in the same way.
Lanes larger(Lanes x, Lanes y) {
    return each(x, y, [](double s, double t) { return s > t ? s : t; });
}
Lanes smaller(Lanes x, Lanes y) {
    return each(x, y, [](double s, double t) { return s < t ? s : t; });
}
// Bit l is set where lane l is below limit: lanes 1, 5, 2, 9 with limit 3 give 1 + 4 = 5. A NaN
// lane sets no bit.
int lanesBelow(Lanes x, double limit) {
    int below = 0;
    for (int l = 0; l < 4; ++l) below |= x.v[l] < limit ? 1 << l : 0;
    return below;
}
Lanes zeroWhereSmall(Lanes value, Lanes pivot) {
    return each(value, pivot, [](double s, double t) { return std::fabs(t) < pivotTolerance ? 0.0 : s; });
}

#include "network/candidate_kernel.inc"

}  // namespace

const CandidateKernel portableKernel = {accumulateColumnSums<Lanes>, accumulatePairSums<Lanes>, solveBatches<Lanes>,
                                        accumulateOutputs<Lanes>,    carriedOutputs<Lanes>,     foldPairSums<Lanes>,
                                        foldOutputs<Lanes>};

}  // namespace morvale
