// The SSE2 versions of the search loops. Built for any x86 target: where the
// compiler does not assume SSE2 (the 32-bit release), this file alone is
// compiled for it, and its loops run only once ActiveKernels has seen SSE2
// on the processor.
#include "recognition/search_kernels.h"

#if defined(__i386__) || defined(__x86_64__)

// After the header: its plain loops, inline in every file, must stay plain.
#if !defined(__SSE2__)
#pragma GCC target("sse2")
#endif
#include <emmintrin.h>

namespace lumo {
namespace kernels {
namespace {

int LowestBit(unsigned m) { return __builtin_ctz(m); }

int64_t FindNearSse2(const uint32_t* p, int64_t n, uint32_t key, uint32_t tol) {
  const __m128i k = _mm_set1_epi32(int(key));
  // The top byte's allowance is 255: it never decides.
  const __m128i t = _mm_set1_epi32(int(0xFF000000u | (tol * 0x010101u)));
  const __m128i zero = _mm_setzero_si128();
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4));
    const __m128i d0 = _mm_or_si128(_mm_subs_epu8(v0, k), _mm_subs_epu8(k, v0));
    const __m128i d1 = _mm_or_si128(_mm_subs_epu8(v1, k), _mm_subs_epu8(k, v1));
    const __m128i e0 = _mm_cmpeq_epi32(_mm_subs_epu8(d0, t), zero);
    const __m128i e1 = _mm_cmpeq_epi32(_mm_subs_epu8(d1, t), zero);
    const unsigned m = unsigned(_mm_movemask_ps(_mm_castsi128_ps(e0))) |
                       (unsigned(_mm_movemask_ps(_mm_castsi128_ps(e1))) << 4);
    if (m != 0) return i + LowestBit(m);
  }
  return i + FindNearScalar(p + i, n - i, key, tol);
}

int64_t FindEqualSse2(const uint32_t* p, int64_t n, uint32_t key) {
  const __m128i k = _mm_set1_epi32(int(key));
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i e0 =
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), k);
    const __m128i e1 =
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4)), k);
    const unsigned m = unsigned(_mm_movemask_ps(_mm_castsi128_ps(e0))) |
                       (unsigned(_mm_movemask_ps(_mm_castsi128_ps(e1))) << 4);
    if (m != 0) return i + LowestBit(m);
  }
  return i + FindEqualScalar(p + i, n - i, key);
}

int64_t FindEqualPairSse2(const uint32_t* a, const uint32_t* b, int64_t n) {
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i e0 = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    const __m128i e1 =
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 4)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 4)));
    const unsigned m = unsigned(_mm_movemask_ps(_mm_castsi128_ps(e0))) |
                       (unsigned(_mm_movemask_ps(_mm_castsi128_ps(e1))) << 4);
    if (m != 0) return i + LowestBit(m);
  }
  return i + FindEqualPairScalar(a + i, b + i, n - i);
}

int64_t FindEqualPairUnlikeSse2(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                       int64_t n) {
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i same = _mm_cmpeq_epi32(va, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    const __m128i unlike = _mm_cmpeq_epi32(va, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i)));
    const unsigned m = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(unlike, same))));
    if (m != 0) return i + LowestBit(m);
  }
  return i + FindEqualPairUnlikeScalar(a + i, b + i, c + i, n - i);
}

}  // namespace

const KernelSet* Sse2Kernels() {
  static const KernelSet set = {"sse2", FindNearSse2, FindEqualSse2, FindEqualPairSse2,
                                FindEqualPairUnlikeSse2};
  return &set;
}

}  // namespace kernels
}  // namespace lumo

#else

namespace lumo {
namespace kernels {
const KernelSet* Sse2Kernels() { return nullptr; }
}  // namespace kernels
}  // namespace lumo

#endif
