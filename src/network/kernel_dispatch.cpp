#include "network/candidate_kernels.h"

namespace morvale {

bool avx2Available() {
#if MORVALE_AVX2_KERNEL
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

KernelPath fastestKernelPath() { return avx2Available() ? KernelPath::avx2 : KernelPath::portable; }

void computeColumnSums(KernelPath path, const LayerColumns& layer, ColumnSums* sums) {
#if MORVALE_AVX2_KERNEL
    if (path == KernelPath::avx2 && avx2Available()) return computeColumnSumsAvx2(layer, sums);
#endif
    (void)path;
    computeColumnSumsPortable(layer, sums);
}

void fitPairs(KernelPath path, const LayerColumns& layer, int p, CandidateFit* fits) {
#if MORVALE_AVX2_KERNEL
    if (path == KernelPath::avx2 && avx2Available()) return fitPairsAvx2(layer, p, fits);
#endif
    (void)path;
    fitPairsPortable(layer, p, fits);
}

}  // namespace morvale
