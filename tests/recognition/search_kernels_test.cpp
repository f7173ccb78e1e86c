#include "recognition/search_kernels.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/recognition/fixtures.h"

namespace {

namespace k = lumo::kernels;

// Every set this processor runs: the plain loops always, SSE2 where present.
std::vector<const k::KernelSet*> RunnableSets() {
  std::vector<const k::KernelSet*> sets = {&k::PlainKernels()};
  if (k::ProcessorHasSse2() && k::Sse2Kernels() != nullptr) sets.push_back(k::Sse2Kernels());
  return sets;
}

// Both sets must answer exactly like the definition on the same data,
// whatever the length (tails) and wherever the first hit falls.
TEST(SearchKernels, EverySetAnswersLikeTheDefinition) {
  const std::vector<const k::KernelSet*> sets = RunnableSets();
#if defined(__i386__) || defined(__x86_64__)
  ASSERT_EQ(sets.size(), 2u) << "an x86 processor without SSE2 runs no test of the SSE2 loops";
#endif
  lumo_test::Lcg rng(5);
  for (int round = 0; round < 4000; ++round) {
    const int64_t n = rng.Below(40);
    std::vector<uint32_t> a(size_t(n) + 1), b(size_t(n) + 1);
    for (int64_t i = 0; i < n; ++i) {
      a[size_t(i)] = (rng.Next() & 0x080808) | (rng.Below(4) == 0 ? 0xFF000000u : 0);
      b[size_t(i)] = rng.Next() & 0x080808;
    }
    std::vector<uint32_t> c(b.rbegin(), b.rend());
    const uint32_t key = rng.Next() & 0x181818;
    const uint32_t tol = uint32_t(rng.Below(4) * 8 + rng.Below(2));
    const uint32_t equalKey = a[size_t(n / 2)];
    int64_t expectNear = n, expectEqual = n, expectPair = n, expectUnlike = n;
    for (int64_t i = n - 1; i >= 0; --i) {
      const uint32_t ai = a[size_t(i)], bi = b[size_t(i)], ci = c[size_t(i)];
      if (k::NearWord(ai, key, tol)) expectNear = i;
      if (ai == equalKey) expectEqual = i;
      if (ai == bi) expectPair = i;
      if (ai == bi && ai != ci) expectUnlike = i;
    }
    for (const k::KernelSet* set : sets) {
      SCOPED_TRACE(set->name);
      EXPECT_EQ(set->findNear(a.data(), n, key, tol), expectNear);
      EXPECT_EQ(set->findEqual(a.data(), n, equalKey), expectEqual);
      EXPECT_EQ(set->findEqualPair(a.data(), b.data(), n), expectPair);
      EXPECT_EQ(set->findEqualPairUnlike(a.data(), b.data(), c.data(), n), expectUnlike);
    }
  }
}

// The searches use one set for good: SSE2 exactly when the processor has it.
TEST(SearchKernels, TheActiveSetFollowsTheProcessor) {
  const k::KernelSet& active = k::ActiveKernels();
  EXPECT_EQ(&active, &k::ActiveKernels());
  if (k::ProcessorHasSse2() && k::Sse2Kernels() != nullptr)
    EXPECT_EQ(&active, k::Sse2Kernels());
  else
    EXPECT_EQ(&active, &k::PlainKernels());
}

TEST(SearchKernels, ToleranceAtTheChannelLimits) {
  EXPECT_TRUE(k::NearWord(0xF8F8F8, 0xFFFFFF, 7));
  EXPECT_FALSE(k::NearWord(0xF8F8F8, 0xFFFFFF, 6));
  EXPECT_TRUE(k::NearWord(0x000000, 0x505050, 80));
  EXPECT_FALSE(k::NearWord(0x000000, 0x510000, 80));
  const uint32_t row[] = {0x000000, 0x510000, 0x005100, 0x505050, 0x510000, 0x510000,
                          0x510000, 0x510000, 0x510000, 0x510000, 0x510000, 0xFFB0B0};
  for (const k::KernelSet* set : RunnableSets()) {
    SCOPED_TRACE(set->name);
    EXPECT_EQ(set->findNear(row, 12, 0, 80), 0);
    EXPECT_EQ(set->findNear(row + 1, 11, 0, 80), 2);
    // Within the vector loop's full blocks, not only in its tail.
    EXPECT_EQ(set->findNear(row + 4, 8, 0xFFFFFF, 0x4F), 7);
    EXPECT_EQ(set->findNear(row + 4, 8, 0xFFFFFF, 0x4E), 8);
  }
}

}  // namespace
