/*
 * Chooses the candidate kernel at run time, the AVX2 one if it is built in and the processor
 * supports it.
 */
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

const CandidateKernel& candidateKernel(KernelPath path) {
#if MORVALE_AVX2_KERNEL
    // Asking for avx2 on a processor without it yields the portable kernel instead of an illegal
    // instruction.
    if (path == KernelPath::avx2 && avx2Available()) return avx2Kernel;
#endif
    (void)path;
    return portableKernel;
}

}  // namespace morvale
