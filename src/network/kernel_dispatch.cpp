#include "network/candidate_kernels.h"

#if MORVALE_AVX2_KERNEL
#include <cpuid.h>
#endif

namespace morvale {

#if MORVALE_AVX2_KERNEL
namespace {

constexpr unsigned savedVectorState = 0b110;  // XCR0: the SSE and AVX registers

// AVX2 in the processor, with its registers saved by the system. Asked when a
// kernel is first chosen, not at every start as the compiler's own check is:
// in a virtual machine each question is a trip to the host.
bool processorRunsAvx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & savedVectorState) != savedVectorState) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
}

}  // namespace
#endif

bool avx2Available() {
#if MORVALE_AVX2_KERNEL
    static const bool available = processorRunsAvx2();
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
