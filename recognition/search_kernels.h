// The inner loops of the searches: find the first word of a run that meets
// a test. Each has a plain version and, on x86 processors, an SSE2 version.
// The searches call them through one set, chosen once at run time: the SSE2
// set when the processor has SSE2 (every x86-64 one; the 32-bit release may
// meet a processor without), the plain loops otherwise. Words are
// 0x00RRGGBB; the top byte is ignored by the tolerance test.
#pragma once

#include <cstdint>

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

// One version of every loop above.
struct KernelSet {
  const char* name;  // "sse2" or "plain"
  int64_t (*findNear)(const uint32_t* p, int64_t n, uint32_t key, uint32_t tol);
  int64_t (*findEqual)(const uint32_t* p, int64_t n, uint32_t key);
  int64_t (*findEqualPair)(const uint32_t* a, const uint32_t* b, int64_t n);
  int64_t (*findEqualPairUnlike)(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                 int64_t n);
};

const KernelSet& PlainKernels();
// The SSE2 set, or nullptr where it is not built (not an x86 target).
const KernelSet* Sse2Kernels();
// Whether this processor runs SSE2 instructions (CPUID).
bool ProcessorHasSse2();
// The set the searches use: SSE2 when the processor has it, else plain.
// Decided on the first call; every later call returns the same set.
const KernelSet& ActiveKernels();
// Makes the searches use `set` from now on: for benchmarks comparing the
// sets on the same searches, never for the assistant.
void UseKernelsForMeasurement(const KernelSet& set);

}  // namespace kernels
}  // namespace lumo
