// The candidate kernel on 256-bit vectors. This file alone is compiled for
// AVX2 (without fused multiply-add) and is called only where the processor
// has it; it uses nothing inline from other headers, so no code built for
// AVX2 can stand in for code that other files share.
#include <immintrin.h>

#include "network/candidate_kernels.h"
#include "network/fitting.h"

namespace morvale {
namespace {

struct Lanes {
    __m256d v;

    static Lanes zero() { return {_mm256_setzero_pd()}; }
    static Lanes broadcast(double x) { return {_mm256_set1_pd(x)}; }
    static Lanes load(const double* from) { return {_mm256_loadu_pd(from)}; }
    static Lanes load(const double* from, int lanes) {
        const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(lanes), _mm256_setr_epi64x(0, 1, 2, 3));
        return {_mm256_maskload_pd(from, mask)};
    }
    static Lanes gather(const double* base, const std::size_t (&index)[4]) {
        return {_mm256_setr_pd(base[index[0]], base[index[1]], base[index[2]], base[index[3]])};
    }
    void store(double* to) const { _mm256_storeu_pd(to, v); }
};

Lanes operator+(Lanes x, Lanes y) { return {_mm256_add_pd(x.v, y.v)}; }
Lanes operator-(Lanes x, Lanes y) { return {_mm256_sub_pd(x.v, y.v)}; }
Lanes operator*(Lanes x, Lanes y) { return {_mm256_mul_pd(x.v, y.v)}; }
Lanes operator/(Lanes x, Lanes y) { return {_mm256_div_pd(x.v, y.v)}; }
Lanes magnitude(Lanes x) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), x.v)}; }
Lanes larger(Lanes x, Lanes y) { return {_mm256_max_pd(x.v, y.v)}; }
Lanes smaller(Lanes x, Lanes y) { return {_mm256_min_pd(x.v, y.v)}; }
int lanesBelow(Lanes x, double limit) {
    return _mm256_movemask_pd(_mm256_cmp_pd(x.v, _mm256_set1_pd(limit), _CMP_LT_OQ));
}
Lanes zeroWhereSmall(Lanes value, Lanes pivot) {
    const __m256d small = _mm256_cmp_pd(magnitude(pivot).v, _mm256_set1_pd(pivotTolerance), _CMP_LT_OQ);
    return {_mm256_andnot_pd(small, value.v)};
}

#include "network/candidate_kernel.inc"

}  // namespace

const CandidateKernel avx2Kernel = {accumulateColumnSums<Lanes>, accumulatePairSums<Lanes>, solveBatches<Lanes>,
                                    accumulateOutputs<Lanes>,    carriedOutputs<Lanes>,     foldPairSums<Lanes>,
                                    foldOutputs<Lanes>};

}  // namespace morvale
