#include "recognition/search_kernels.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/recognition/fixtures.h"

namespace {

namespace k = lumo::kernels;

// The vector loops must answer exactly like the plain ones, whatever the
// length (tails) and wherever the first hit falls.
TEST(SearchKernels, VectorAndPlainVersionsAgree) {
  lumo_test::Lcg rng(5);
  for (int round = 0; round < 4000; ++round) {
    const int64_t n = rng.Below(40);
    std::vector<uint32_t> a(size_t(n) + 1), b(size_t(n) + 1);
    for (int64_t i = 0; i < n; ++i) {
      a[size_t(i)] = (rng.Next() & 0x080808) | (rng.Below(4) == 0 ? 0xFF000000u : 0);
      b[size_t(i)] = rng.Next() & 0x080808;
    }
    const uint32_t key = rng.Next() & 0x181818;
    const uint32_t tol = uint32_t(rng.Below(4) * 8 + rng.Below(2));
    int64_t expectNear = n;
    for (int64_t i = 0; i < n && expectNear == n; ++i)
      if (k::NearWord(a[size_t(i)], key, tol)) expectNear = i;
    EXPECT_EQ(k::FindNearScalar(a.data(), n, key, tol), expectNear);
    EXPECT_EQ(k::FindNear(a.data(), n, key, tol), expectNear);
    EXPECT_EQ(k::FindEqual(a.data(), n, a[size_t(n / 2)]), k::FindEqualScalar(a.data(), n, a[size_t(n / 2)]));
    EXPECT_EQ(k::FindEqualPair(a.data(), b.data(), n), k::FindEqualPairScalar(a.data(), b.data(), n));
    std::vector<uint32_t> c(b.rbegin(), b.rend());
    int64_t expectUnlike = n;
    for (int64_t i = 0; i < n && expectUnlike == n; ++i)
      if (a[size_t(i)] == b[size_t(i)] && a[size_t(i)] != c[size_t(i)]) expectUnlike = i;
    EXPECT_EQ(k::FindEqualPairUnlike(a.data(), b.data(), c.data(), n), expectUnlike);
    EXPECT_EQ(k::FindEqualPairUnlikeScalar(a.data(), b.data(), c.data(), n), expectUnlike);
  }
}

TEST(SearchKernels, ToleranceAtTheChannelLimits) {
  EXPECT_TRUE(k::NearWord(0xF8F8F8, 0xFFFFFF, 7));
  EXPECT_FALSE(k::NearWord(0xF8F8F8, 0xFFFFFF, 6));
  EXPECT_TRUE(k::NearWord(0x000000, 0x505050, 80));
  EXPECT_FALSE(k::NearWord(0x000000, 0x510000, 80));
  const uint32_t row[] = {0x000000, 0x510000, 0x005100, 0x505050};
  EXPECT_EQ(k::FindNear(row, 4, 0, 80), 0);
  EXPECT_EQ(k::FindNear(row + 1, 3, 0, 80), 2);
  EXPECT_EQ(k::FindNearScalar(row + 1, 3, 0, 80), 2);
}

}  // namespace
