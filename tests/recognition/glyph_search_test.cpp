#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/search.h"
#include "recognition/text_template.h"
#include "tests/recognition/fixtures.h"
#include "tests/recognition/reference_walks.h"

namespace {

using lumo::GlyphSearch;
using lumo::MatchPoint;
using lumo::PixelBuffer;
using lumo::SearchRegion;
using lumo::TextTemplate;

constexpr uint32_t kInkRef = 0x25EF04;  // colour reference (B 0x25, G 0xEF, R 0x04)
constexpr uint32_t kInkWord = lumo::ColourToPixel(kInkRef);

uint32_t GlyphWord(char ch) { return ch == '#' ? kInkWord : 0; }

// A two-stroke glyph of 7 x 6 with a one-pixel border.
const std::vector<std::string> kGlyph = {
    ".........",
    ".#######.",
    "....#....",
    "..#.#.#..",
    ".#..#..#.",
    "....#....",
    "...##....",
    ".........",
};

class GlyphSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    glyph = lumo_test::FromText(kGlyph, GlyphWord);
    ASSERT_TRUE(lumo::BuildGlyphTemplate(glyph, kInkRef, tpl));
    ASSERT_EQ(tpl.size.width, 7);  // no ring: enough background inside
    screen = lumo_test::TexturedBuffer(100, 70, 3);
    Scrub(kInkWord);
  }
  // No texture pixel may happen to have the ink's word.
  void Scrub(uint32_t word) {
    for (uint32_t& p : screen.pixels)
      if (p == word) p ^= 0x080000;
  }
  // Draws the glyph's ink in `word` with its ink box's top-left at (X, Y).
  void Draw(int32_t x, int32_t y, uint32_t word) {
    for (int32_t r = 0; r < glyph.height; ++r)
      for (int32_t c = 0; c < glyph.width; ++c)
        if (glyph.at(c, r) == kInkWord)
          screen.pixels[size_t(y + r - 1) * 100 + size_t(x + c - 1)] = word;
  }
  // Ink box at (X, Y) is the candidate (X, Y): (X + 1 + cx, Y + 1 + cy).
  MatchPoint At(int32_t x, int32_t y) const {
    return MatchPoint{x + 1 + tpl.centre.x, y + 1 + tpl.centre.y};
  }

  PixelBuffer glyph;
  TextTemplate tpl;
  PixelBuffer screen;
};

#define EXPECT_MATCH(m, expected)   \
  do {                              \
    EXPECT_EQ((m).x, (expected).x); \
    EXPECT_EQ((m).y, (expected).y); \
  } while (0)

TEST_F(GlyphSearchTest, EveryScanOrderPicksItsOccurrence) {
  Draw(80, 5, kInkWord);   // upper right
  Draw(10, 55, kInkWord);  // lower left
  Draw(48, 30, kInkWord);  // middle, inside both others' rows and columns
  const struct {
    int32_t order;
    MatchPoint expected;
  } cases[] = {{1, At(80, 5)},  {2, At(10, 55)}, {3, At(10, 55)}, {4, At(80, 5)},
               {5, At(80, 5)},  {6, At(48, 30)}, {0, At(80, 5)},  {7, At(80, 5)},
               {-3, At(80, 5)}};
  for (const auto& c : cases) {
    MatchPoint m;
    EXPECT_TRUE(GlyphSearch(screen, tpl, kInkRef, SearchRegion{}, c.order, m)) << c.order;
    EXPECT_MATCH(m, c.expected);
  }
}

TEST_F(GlyphSearchTest, AnyColourMatchesOneColourOnly) {
  Draw(30, 20, 0x0000F8);
  MatchPoint m;
  EXPECT_FALSE(GlyphSearch(screen, tpl, kInkRef, SearchRegion{}, 1, m));
  EXPECT_TRUE(GlyphSearch(screen, tpl, lumo::kAnyInkColour, SearchRegion{}, 1, m));
  EXPECT_MATCH(m, At(30, 20));
  // A background neighbour in the ink's colour spoils it.
  screen.pixels[size_t(20 - 1 + 2) * 100 + size_t(30 - 1 + 2)] = 0x0000F8;  // beside (1..,2) stroke
  EXPECT_FALSE(GlyphSearch(screen, tpl, lumo::kAnyInkColour, SearchRegion{}, 1, m));
  // Two colours in one glyph: no single colour.
  Draw(30, 20, 0x0000F8);
  screen.pixels[size_t(20 - 1 + 2) * 100 + size_t(30 - 1 + 2)] ^= 0x080000;
  ASSERT_TRUE(GlyphSearch(screen, tpl, lumo::kAnyInkColour, SearchRegion{}, 1, m));
  screen.pixels[size_t(20 - 1 + 6) * 100 + size_t(30 - 1 + 4)] = 0x0000F0;  // a pixel of the foot
  EXPECT_FALSE(GlyphSearch(screen, tpl, lumo::kAnyInkColour, SearchRegion{}, 1, m));
}

TEST_F(GlyphSearchTest, OneQuantisationStepBrighterIsNotFound) {
  Draw(30, 20, kInkWord + 0x000800);  // green 8 higher
  MatchPoint m{3, 3};
  EXPECT_FALSE(GlyphSearch(screen, tpl, kInkRef, SearchRegion{}, 2, m));
  EXPECT_MATCH(m, MatchPoint{});
  Draw(30, 20, kInkWord);
  EXPECT_TRUE(GlyphSearch(screen, tpl, kInkRef, SearchRegion{}, 2, m));
}

TEST_F(GlyphSearchTest, TextSearchAddsTheRegionOffset) {
  Draw(30, 20, kInkWord);
  MatchPoint m;
  ASSERT_TRUE(lumo::SearchText(screen, tpl, kInkRef, SearchRegion{1, 1, 100, 70}, 2, m));
  // Found at buffer (k, j) = (30, 20): (1 + k + 1 + cx, 1 + j + 1 + cy).
  EXPECT_MATCH(m, (MatchPoint{1 + 30 + 1 + tpl.centre.x, 1 + 20 + 1 + tpl.centre.y}));
  ASSERT_TRUE(lumo::SearchText(screen, tpl, kInkRef, SearchRegion{-5, 40, 0, 0}, 2, m));
  EXPECT_MATCH(m, (MatchPoint{-5 + 30 + 1 + tpl.centre.x, 40 + 20 + 1 + tpl.centre.y}));
}

TEST_F(GlyphSearchTest, AreaLimitsTheCandidates) {
  Draw(30, 20, kInkWord);
  MatchPoint m;
  // Ending two pixels past the template box is needed.
  SearchRegion tight{30, 20, 7 + 2, 6 + 2};
  EXPECT_TRUE(lumo::FindTextInBuffer(screen, tpl, kInkRef, tight, 1, m));
  EXPECT_MATCH(m, At(30, 20));
  SearchRegion tooTight{30, 20, 7 + 1, 6 + 2};
  EXPECT_FALSE(lumo::FindTextInBuffer(screen, tpl, kInkRef, tooTight, 1, m));
  SearchRegion past{31, 0, 50, 50};
  EXPECT_FALSE(lumo::FindTextInBuffer(screen, tpl, kInkRef, past, 1, m));
  // Partly outside the buffer, or starting left of it: cut to the buffer.
  SearchRegion partly{-20, -20, 500, 500};
  EXPECT_TRUE(lumo::FindTextInBuffer(screen, tpl, kInkRef, partly, 3, m));
  EXPECT_MATCH(m, At(30, 20));
}

TEST_F(GlyphSearchTest, NegativeAnswers) {
  Draw(30, 20, kInkWord);
  TextTemplate empty;
  PixelBuffer inconsistent = screen;
  inconsistent.pixels.pop_back();
  TextTemplate outsidePoint = tpl;
  outsidePoint.points.back().x = tpl.size.width + 1;
  // These leave the match point as it was.
  const struct {
    const char* what;
    const PixelBuffer& buffer;
    const TextTemplate& t;
    SearchRegion area;
  } untouched[] = {
      {"template without points", screen, empty, SearchRegion{}},
      {"point outside the template", screen, outsidePoint, SearchRegion{}},
      {"empty buffer", PixelBuffer{}, tpl, SearchRegion{}},
      {"inconsistent buffer", inconsistent, tpl, SearchRegion{}},
      {"area right of the buffer", screen, tpl, SearchRegion{100, 0, 5, 5}},
      {"area below the buffer", screen, tpl, SearchRegion{0, 70, 5, 5}},
  };
  for (const auto& c : untouched) {
    MatchPoint m{5, 5};
    EXPECT_FALSE(GlyphSearch(c.buffer, c.t, kInkRef, c.area, 1, m)) << c.what;
    EXPECT_MATCH(m, (MatchPoint{5, 5}));
  }
  // These run (or would run) a scan and end without a match: (0, 0).
  PixelBuffer small = lumo_test::Filled(9, 8, 0);
  for (const auto& [buffer, area] : {std::pair<const PixelBuffer&, SearchRegion>{small, SearchRegion{}},
                                     std::pair<const PixelBuffer&, SearchRegion>{screen, SearchRegion{40, 40, 0, 0}}}) {
    for (int32_t order = 0; order <= 7; ++order) {
      MatchPoint m{5, 5};
      EXPECT_FALSE(GlyphSearch(buffer, tpl, kInkRef, area, order, m)) << order;
      EXPECT_MATCH(m, MatchPoint{});
    }
  }
}

TEST(GlyphSearchFallback, MatchesOneKeyPixelAmidOtherColours) {
  TextTemplate fallback;
  ASSERT_TRUE(lumo::BuildGlyphTemplate(lumo_test::Filled(3, 3, 0), kInkRef, fallback));
  PixelBuffer screen = lumo_test::Filled(20, 20, 0x101010);
  screen.pixels[size_t(10 * 20 + 12)] = kInkWord;
  MatchPoint m;
  ASSERT_TRUE(GlyphSearch(screen, fallback, kInkRef, SearchRegion{}, 1, m));
  // Point (4, 4) lies at (k + 3, j + 3); centre (0, 0).
  EXPECT_MATCH(m, (MatchPoint{12 - 3 + 1, 10 - 3 + 1}));
  screen.pixels[size_t(9 * 20 + 12)] = kInkWord;  // a neighbour in the key colour
  EXPECT_FALSE(GlyphSearch(screen, fallback, kInkRef, SearchRegion{}, 1, m));
}

// Random small cases against the plain restatement of the glyph search.
TEST(GlyphSearchReference, AgreesOnRandomCases) {
  const uint32_t palette[] = {0x101010, 0xF80000, 0x00F800};
  const int32_t refs[] = {0x101010, 0x0000FF, 0x00FF00};
  lumo_test::Lcg rng(77);
  int found = 0;
  for (int iteration = 0; iteration < 3000; ++iteration) {
    const int32_t C = 4 + rng.Below(22), R = 4 + rng.Below(22);
    PixelBuffer buf = lumo_test::Filled(C, R, 0);
    for (uint32_t& p : buf.pixels) p = palette[rng.Below(rng.Below(2) ? 3 : 2)];
    const int32_t w = 1 + rng.Below(std::min(C, 6)), h = 1 + rng.Below(std::min(R, 6));
    const int32_t x = rng.Below(C - w + 1), y = rng.Below(R - h + 1);
    const PixelBuffer cut = lumo::CopyBox(buf, lumo::ImageBox{x + 1, y + 1, w, h});
    const int32_t inkIndex = rng.Below(3);
    TextTemplate tpl;
    ASSERT_TRUE(lumo::BuildGlyphTemplate(cut, uint32_t(refs[inkIndex]), tpl));
    if (rng.Below(2)) lumo_test::Paste(buf, cut, rng.Below(C - w + 1), rng.Below(R - h + 1));
    const int32_t ink = rng.Below(3) == 0 ? lumo::kAnyInkColour : refs[rng.Below(3)];
    SearchRegion area{rng.Below(C + 2) - 2, rng.Below(R + 2) - 2, rng.Below(C + 4) - 2,
                      rng.Below(R + 4) - 2};
    for (int32_t order = 0; order <= 7; ++order) {
      MatchPoint fast{9, 9}, slow{9, 9};
      const bool a = GlyphSearch(buf, tpl, ink, area, order, fast);
      const bool b = lumo_test::ReferenceGlyphSearch(buf, tpl, ink, area, order, slow);
      ASSERT_EQ(a, b) << "iteration " << iteration << " order " << order;
      ASSERT_EQ(fast.x, slow.x) << "iteration " << iteration << " order " << order;
      ASSERT_EQ(fast.y, slow.y) << "iteration " << iteration << " order " << order;
      found += a;
    }
  }
  EXPECT_GT(found, 500);
}

}  // namespace
