#include "recognition/search_kernels.h"

#include <atomic>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace lumo {
namespace kernels {

namespace {

// The chosen set. Threads racing through the first choice all choose the
// same one, so a plain atomic store is enough.
std::atomic<const KernelSet*> active{nullptr};

}  // namespace

const KernelSet& PlainKernels() {
  static const KernelSet set = {"plain", FindNearScalar, FindEqualScalar, FindEqualPairScalar,
                                FindEqualPairUnlikeScalar};
  return set;
}

bool ProcessorHasSse2() {
#if defined(__x86_64__)
  return true;  // part of the x86-64 architecture
#elif defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
#else
  return false;
#endif
}

const KernelSet& ActiveKernels() {
  const KernelSet* set = active.load(std::memory_order_acquire);
  if (set == nullptr) {
    set = ProcessorHasSse2() && Sse2Kernels() != nullptr ? Sse2Kernels() : &PlainKernels();
    active.store(set, std::memory_order_release);
  }
  return *set;
}

void UseKernelsForMeasurement(const KernelSet& set) {
  active.store(&set, std::memory_order_release);
}

}  // namespace kernels
}  // namespace lumo
