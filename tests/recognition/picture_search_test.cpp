#include <gtest/gtest.h>

#include <climits>

#include "recognition/picture_template.h"
#include "recognition/search.h"
#include "tests/recognition/fixtures.h"
#include "tests/recognition/reference_walks.h"

namespace {

using lumo::MatchPoint;
using lumo::PictureTemplate;
using lumo::PixelBuffer;
using lumo::SearchPicture;
using lumo::SearchRegion;

constexpr uint32_t kBlackRef = 0;

// A distinctive 9 x 6 patch with no black pixel, on a 120 x 80 texture.
class PictureSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    patch = lumo_test::TexturedBuffer(9, 6, 99);
    for (uint32_t& p : patch.pixels) p |= 0x080000;
    ASSERT_TRUE(lumo::BuildPictureTemplateFromPixels(tpl, patch, kBlackRef));
    screen = lumo_test::TexturedBuffer(120, 80, 1);
  }
  // The answer for the patch pasted with its top-left pixel at 0-based (X, Y)
  // and the region (1, 1, ...): region x + centre x + (X - 1).
  MatchPoint At(int32_t x, int32_t y) const { return MatchPoint{x + tpl.centre.x, y + tpl.centre.y}; }
  SearchRegion Whole() const { return SearchRegion{1, 1, screen.width, screen.height}; }

  PixelBuffer patch;
  PictureTemplate tpl;
  PixelBuffer screen;
};

#define EXPECT_MATCH(m, expected)        \
  do {                                   \
    EXPECT_EQ((m).x, (expected).x);      \
    EXPECT_EQ((m).y, (expected).y);      \
  } while (0)

TEST_F(PictureSearch, EveryScanOrderPicksItsOccurrence) {
  lumo_test::Paste(screen, patch, 90, 10);  // upper right
  lumo_test::Paste(screen, patch, 15, 60);  // lower left
  const struct {
    int32_t order;
    MatchPoint expected;
  } cases[] = {{1, At(90, 10)}, {2, At(15, 60)}, {3, At(15, 60)}, {4, At(90, 10)}};
  for (const auto& c : cases) {
    MatchPoint m;
    EXPECT_TRUE(SearchPicture(screen, tpl, Whole(), c.order, m)) << c.order;
    EXPECT_MATCH(m, c.expected);
  }
}

TEST_F(PictureSearch, RingsInwardFindTheEdgeOneAndRingsOutwardTheMiddleOne) {
  lumo_test::Paste(screen, patch, 56, 37);  // the middle
  lumo_test::Paste(screen, patch, 60, 2);   // near the top edge
  MatchPoint m;
  EXPECT_TRUE(SearchPicture(screen, tpl, Whole(), 5, m));
  EXPECT_MATCH(m, At(60, 2));
  EXPECT_TRUE(SearchPicture(screen, tpl, Whole(), 6, m));
  EXPECT_MATCH(m, At(56, 37));
}

TEST_F(PictureSearch, RegionOffsetsTheAnswer) {
  lumo_test::Paste(screen, patch, 30, 20);
  MatchPoint m;
  ASSERT_TRUE(SearchPicture(screen, tpl, SearchRegion{100, 200, 120, 80}, 1, m));
  EXPECT_EQ(m.x, 100 + tpl.centre.x + 30 - 1);
  EXPECT_EQ(m.y, 200 + tpl.centre.y + 20 - 1);
}

TEST_F(PictureSearch, KeyPixelDecoysAreRejectedAndTheWalkGoesOn) {
  // Copies of the patch whose last row is spoiled, all before the real one
  // in order 1: the key pixel and most lines agree, one line does not.
  PixelBuffer decoy = patch;
  for (int32_t c = 0; c < decoy.width; ++c) decoy.pixels[size_t(5 * 9 + c)] ^= 0x808080;
  for (int32_t y = 3; y < 40; y += 8)
    for (int32_t x = 2; x < 100; x += 12) lumo_test::Paste(screen, decoy, x, y);
  lumo_test::Paste(screen, patch, 50, 60);
  MatchPoint m;
  EXPECT_TRUE(SearchPicture(screen, tpl, Whole(), 1, m));
  EXPECT_MATCH(m, At(50, 60));
}

TEST_F(PictureSearch, BoxNeverStartsInTheFirstRowOrColumnButMayEndInTheLast) {
  for (auto [x, y, foundByAll] : {std::tuple{0, 30, false}, std::tuple{40, 0, false},
                                  std::tuple{111, 74, true}, std::tuple{111, 40, true},
                                  std::tuple{1, 1, true}}) {
    PixelBuffer s = lumo_test::TexturedBuffer(120, 80, 5);
    lumo_test::Paste(s, patch, x, y);
    for (int32_t order = 1; order <= 6; ++order) {
      // The inward rings walk each pass's rows and columns up to but
      // excluding their far ends, so the bottom-right corner of the last
      // testable ring is never visited.
      const bool found = foundByAll && !(order == 5 && x == 111 && y == 74);
      MatchPoint m{7, 7};
      EXPECT_EQ(SearchPicture(s, tpl, Whole(), order, m), found) << x << "," << y << " " << order;
      if (found) EXPECT_MATCH(m, At(x, y));
      else EXPECT_MATCH(m, MatchPoint{});
    }
  }
}

TEST_F(PictureSearch, ToleranceIsPerChannel) {
  PixelBuffer brighter = patch;
  for (uint32_t& p : brighter.pixels)
    if ((p & 0xFF) <= 0xF0) p += 0x08;  // one step bluer where there is room
  lumo_test::Paste(screen, brighter, 40, 40);
  MatchPoint m;
  EXPECT_TRUE(SearchPicture(screen, tpl, Whole(), 2, m));  // tolerance 8
  for (uint32_t& p : brighter.pixels)
    if ((p & 0xFF) <= 0xF0) p += 0x08;
  lumo_test::Paste(screen, brighter, 40, 40);
  EXPECT_FALSE(SearchPicture(screen, tpl, Whole(), 2, m));
  PictureTemplate looser;
  ASSERT_TRUE(lumo::BuildPictureTemplateFromPixels(looser, patch, kBlackRef, 2));
  EXPECT_TRUE(SearchPicture(screen, looser, Whole(), 2, m));
}

TEST_F(PictureSearch, NegativeAnswersResetTheMatchPoint) {
  lumo_test::Paste(screen, patch, 30, 20);
  PixelBuffer inconsistent = screen;
  inconsistent.pixels.pop_back();
  PictureTemplate unbuilt;
  PictureTemplate noLines;
  ASSERT_TRUE(lumo::BuildPictureTemplateFromPixels(noLines, lumo_test::Filled(3, 3, 0), kBlackRef));
  const struct {
    const char* what;
    const PixelBuffer& buffer;
    const PictureTemplate& t;
    SearchRegion region;
    int32_t order;
  } cases[] = {
      {"scan order 0", screen, tpl, Whole(), 0},
      {"scan order 7", screen, tpl, Whole(), 7},
      {"scan order -1", screen, tpl, Whole(), -1},
      {"unbuilt template", screen, unbuilt, Whole(), 1},
      {"template without lines", screen, noLines, Whole(), 1},
      {"empty buffer", PixelBuffer{}, tpl, Whole(), 1},
      {"inconsistent buffer", inconsistent, tpl, Whole(), 1},
      {"region narrower than the template", screen, tpl, SearchRegion{1, 1, 8, 80}, 3},
      {"region lower than the template", screen, tpl, SearchRegion{1, 1, 120, 5}, 5},
      {"empty region", screen, tpl, SearchRegion{0, 0, 0, 0}, 6},
      {"negative region", screen, tpl, SearchRegion{1, 1, -50, -50}, 1},
      {"region covering only the top-left", screen, tpl, SearchRegion{1, 1, 30, 20}, 1},
  };
  for (const auto& c : cases) {
    MatchPoint m{5, 5};
    EXPECT_FALSE(SearchPicture(c.buffer, c.t, c.region, c.order, m)) << c.what;
    EXPECT_MATCH(m, MatchPoint{});
  }
}

TEST_F(PictureSearch, RegionLargerThanTheBufferStaysInside) {
  lumo_test::Paste(screen, patch, 111, 40);  // touching the right edge
  for (SearchRegion region : {SearchRegion{1, 1, 121, 81}, SearchRegion{1, 1, 500, 300},
                              SearchRegion{1, 1, INT32_MAX, INT32_MAX}}) {
    for (int32_t order = 1; order <= 6; ++order) {
      MatchPoint m;
      EXPECT_TRUE(SearchPicture(screen, tpl, region, order, m)) << region.width << " " << order;
      EXPECT_MATCH(m, At(111, 40));
    }
  }
}

TEST_F(PictureSearch, ToleranceCoversTheKeyPixelScan) {
  // Tolerance 0 (a template edited by hand) accepts only exact words; a
  // negative one accepts nothing.
  lumo_test::Paste(screen, patch, 30, 20);
  PictureTemplate exact = tpl;
  exact.tolerance = 0;
  MatchPoint m;
  EXPECT_TRUE(SearchPicture(screen, exact, Whole(), 1, m));
  exact.tolerance = -1;
  EXPECT_FALSE(SearchPicture(screen, exact, Whole(), 1, m));
}

// Random small cases against the plain restatement of every scan order:
// few colours, so key pixels, near misses and true matches are common, and
// regions up to a few pixels larger or smaller than the buffer.
TEST(PictureSearchReference, AgreesOnRandomCases) {
  const uint32_t palette[] = {0x101010, 0x181818, 0x404040, 0x800000};
  lumo_test::Lcg rng(2024);
  int found = 0;
  for (int iteration = 0; iteration < 3000; ++iteration) {
    const int32_t C = 6 + rng.Below(20), R = 6 + rng.Below(20);
    PixelBuffer buf = lumo_test::Filled(C, R, 0);
    for (uint32_t& p : buf.pixels) p = palette[rng.Below(4)];
    const int32_t w = 1 + rng.Below(5), h = 1 + rng.Below(5);
    const int32_t x = rng.Below(C - w + 1), y = rng.Below(R - h + 1);
    PixelBuffer cut = lumo::CopyBox(buf, lumo::ImageBox{x + 1, y + 1, w, h});
    // Frame the cut in a mask colour now and then, to exercise the crop.
    const uint32_t maskWord = rng.Below(3) == 0 ? 0xF8F8F8 : palette[rng.Below(4)];
    const uint32_t maskRef = ((maskWord >> 16) & 0xFF) | (maskWord & 0xFF00) | ((maskWord & 0xFF) << 16);
    PictureTemplate tpl;
    ASSERT_TRUE(lumo::BuildPictureTemplateFromPixels(tpl, cut, maskRef, rng.Below(3)));
    if (rng.Below(2)) lumo_test::Paste(buf, cut, rng.Below(C - w + 1), rng.Below(R - h + 1));
    SearchRegion region{rng.Below(5), rng.Below(5), C - 4 + rng.Below(9), R - 4 + rng.Below(9)};
    for (int32_t order = 0; order <= 7; ++order) {
      MatchPoint fast{9, 9}, slow{9, 9};
      const bool a = SearchPicture(buf, tpl, region, order, fast);
      const bool b = lumo_test::ReferenceFindPicture(buf, tpl, region, order, slow);
      ASSERT_EQ(a, b) << "iteration " << iteration << " order " << order;
      ASSERT_EQ(fast.x, slow.x) << "iteration " << iteration << " order " << order;
      ASSERT_EQ(fast.y, slow.y) << "iteration " << iteration << " order " << order;
      found += a;
    }
  }
  EXPECT_GT(found, 3000);  // the cases do exercise matches
}

}  // namespace
