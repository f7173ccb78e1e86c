// The inner loops of the searches: find the first word of a run that meets
// a test. Each has a plain version and, where the compiler targets SSE2, a
// vector version; the searches call the fastest one built. Words are
// 0x00RRGGBB; the top byte is ignored by the tolerance test.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define LUMO_SEARCH_SSE2 1
#endif

namespace lumo {
namespace kernels {

// |each of blue, green, red of a - b| <= tol (tol 0-255).
inline bool NearWord(uint32_t a, uint32_t b, uint32_t tol) {
  const uint32_t db = (a & 0xFF) > (b & 0xFF) ? (a & 0xFF) - (b & 0xFF) : (b & 0xFF) - (a & 0xFF);
  const uint32_t ag = (a >> 8) & 0xFF, bg = (b >> 8) & 0xFF;
  const uint32_t dg = ag > bg ? ag - bg : bg - ag;
  const uint32_t ar = (a >> 16) & 0xFF, br = (b >> 16) & 0xFF;
  const uint32_t dr = ar > br ? ar - br : br - ar;
  return db <= tol && dg <= tol && dr <= tol;
}

// First i in [0, n) with NearWord(p[i], key, tol), or n.
inline int64_t FindNearScalar(const uint32_t* p, int64_t n, uint32_t key, uint32_t tol) {
  // Per channel: value - low <= high - low, as one unsigned compare each.
  const uint32_t kb = key & 0xFF, kg = (key >> 8) & 0xFF, kr = (key >> 16) & 0xFF;
  const uint32_t lb = kb > tol ? kb - tol : 0, lg = kg > tol ? kg - tol : 0,
                 lr = kr > tol ? kr - tol : 0;
  const uint32_t rb = (kb + tol > 255 ? 255 : kb + tol) - lb;
  const uint32_t rg = (kg + tol > 255 ? 255 : kg + tol) - lg;
  const uint32_t rr = (kr + tol > 255 ? 255 : kr + tol) - lr;
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t v = p[i];
    if ((v & 0xFF) - lb <= rb && ((v >> 8) & 0xFF) - lg <= rg && ((v >> 16) & 0xFF) - lr <= rr)
      return i;
  }
  return n;
}

// First i in [0, n) with p[i] == key, or n.
inline int64_t FindEqualScalar(const uint32_t* p, int64_t n, uint32_t key) {
  for (int64_t i = 0; i < n; ++i)
    if (p[i] == key) return i;
  return n;
}

// First i in [0, n) with a[i] == b[i], or n.
inline int64_t FindEqualPairScalar(const uint32_t* a, const uint32_t* b, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    if (a[i] == b[i]) return i;
  return n;
}

// First i in [0, n) with a[i] == b[i] and a[i] != c[i], or n.
inline int64_t FindEqualPairUnlikeScalar(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                         int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    if (a[i] == b[i] && a[i] != c[i]) return i;
  return n;
}

#if LUMO_SEARCH_SSE2

inline int LowestBit(unsigned m) { return __builtin_ctz(m); }

inline int64_t FindNearSse2(const uint32_t* p, int64_t n, uint32_t key, uint32_t tol) {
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

inline int64_t FindEqualSse2(const uint32_t* p, int64_t n, uint32_t key) {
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

inline int64_t FindEqualPairSse2(const uint32_t* a, const uint32_t* b, int64_t n) {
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

inline int64_t FindEqualPairUnlikeSse2(const uint32_t* a, const uint32_t* b, const uint32_t* c,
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

inline int64_t FindNear(const uint32_t* p, int64_t n, uint32_t key, uint32_t tol) {
  return FindNearSse2(p, n, key, tol);
}
inline int64_t FindEqualPairUnlike(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                   int64_t n) {
  return FindEqualPairUnlikeSse2(a, b, c, n);
}
inline int64_t FindEqual(const uint32_t* p, int64_t n, uint32_t key) {
  return FindEqualSse2(p, n, key);
}
inline int64_t FindEqualPair(const uint32_t* a, const uint32_t* b, int64_t n) {
  return FindEqualPairSse2(a, b, n);
}

#else

inline int64_t FindNear(const uint32_t* p, int64_t n, uint32_t key, uint32_t tol) {
  return FindNearScalar(p, n, key, tol);
}
inline int64_t FindEqualPairUnlike(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                   int64_t n) {
  return FindEqualPairUnlikeScalar(a, b, c, n);
}
inline int64_t FindEqual(const uint32_t* p, int64_t n, uint32_t key) {
  return FindEqualScalar(p, n, key);
}
inline int64_t FindEqualPair(const uint32_t* a, const uint32_t* b, int64_t n) {
  return FindEqualPairScalar(a, b, n);
}

#endif

}  // namespace kernels
}  // namespace lumo
