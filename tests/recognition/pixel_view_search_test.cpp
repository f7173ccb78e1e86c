// A search over a view (a part of a larger image, rows a stride apart) must
// answer exactly as the same search over the part copied into a buffer of
// its own: the window searches read the render path's part where it lies in
// the kept image.
#include <gtest/gtest.h>

#include <algorithm>

#include "recognition/picture_template.h"
#include "recognition/search.h"
#include "recognition/text_template.h"
#include "tests/recognition/fixtures.h"

namespace {

using lumo::MatchPoint;
using lumo::PixelBuffer;
using lumo::PixelView;
using lumo::SearchRegion;

const uint32_t kPalette[] = {0x101010, 0x181818, 0xF80000, 0x00F800};
const int32_t kRefs[] = {0x101010, 0x181818, 0x0000F8, 0x00F800};

// A random image whose every word is one of the palette's: the part and the
// frame around it alike, so that a search reading past the part's edges
// would find (or miss) what the copy does not.
struct Case {
  PixelBuffer image;  // the whole image
  SearchRegion part;  // 0-based, inside the image
  PixelBuffer copy;   // the part copied out
  PixelView View() const {
    return PixelView(image.pixels.data() + size_t(part.y) * size_t(image.width) + size_t(part.x),
                     part.width, part.height, image.width);
  }
};

Case RandomCase(lumo_test::Lcg& rng) {
  Case c;
  const int32_t C = 6 + rng.Below(24), R = 6 + rng.Below(24);
  c.image = lumo_test::Filled(C, R, 0);
  const int32_t colours = 2 + rng.Below(3);
  for (uint32_t& p : c.image.pixels) p = kPalette[rng.Below(colours)];
  c.part.width = 3 + rng.Below(C - 2);
  c.part.height = 3 + rng.Below(R - 2);
  c.part.x = rng.Below(C - c.part.width + 1);
  c.part.y = rng.Below(R - c.part.height + 1);
  c.copy = lumo::CopyBox(c.image, lumo::ImageBox{c.part.x + 1, c.part.y + 1, c.part.width,
                                                 c.part.height});
  return c;
}

#define EXPECT_SAME_ANSWER(a, fast, b, slow, what)                   \
  do {                                                                \
    ASSERT_EQ(a, b) << what;                                          \
    ASSERT_EQ((fast).x, (slow).x) << what;                            \
    ASSERT_EQ((fast).y, (slow).y) << what;                            \
  } while (0)

TEST(PixelViewSearch, PictureSearchOfAViewEqualsTheCopiedPart) {
  lumo_test::Lcg rng(4711);
  int found = 0;
  for (int iteration = 0; iteration < 2000; ++iteration) {
    const Case c = RandomCase(rng);
    // A template cut out of the part (found there) or out of the frame.
    const int32_t w = 2 + rng.Below(std::min(c.part.width - 1, 5));
    const int32_t h = 1 + rng.Below(std::min(c.part.height, 5));
    const PixelBuffer cut = lumo::CopyBox(
        c.image, lumo::ImageBox{1 + rng.Below(c.image.width - w + 1),
                                1 + rng.Below(c.image.height - h + 1), w, h});
    lumo::PictureTemplate tpl;
    if (!lumo::BuildPictureTemplateFromPixels(tpl, cut, 0xF8F8F8, rng.Below(3))) continue;
    const SearchRegion region{rng.Below(5), rng.Below(5), c.part.width - 2 + rng.Below(5),
                              c.part.height - 2 + rng.Below(5)};
    for (int32_t order = 1; order <= 6; ++order) {
      MatchPoint fast{9, 9}, slow{9, 9};
      const bool a = lumo::SearchPicture(c.View(), tpl, region, order, fast);
      const bool b = lumo::SearchPicture(c.copy, tpl, region, order, slow);
      EXPECT_SAME_ANSWER(a, fast, b, slow, "iteration " << iteration << " order " << order);
      found += a;
    }
  }
  EXPECT_GT(found, 1000);  // the cases do exercise matches
}

TEST(PixelViewSearch, GlyphAndTextSearchOfAViewEqualTheCopiedPart) {
  lumo_test::Lcg rng(815);
  int found = 0;
  for (int iteration = 0; iteration < 2000; ++iteration) {
    const Case c = RandomCase(rng);
    const int32_t w = 1 + rng.Below(std::min(c.part.width, 6));
    const int32_t h = 1 + rng.Below(std::min(c.part.height, 6));
    // Mostly out of the part, now and then out of anywhere in the image.
    const bool inPart = rng.Below(4) != 0;
    const PixelBuffer cut = lumo::CopyBox(
        c.image, inPart ? lumo::ImageBox{c.part.x + 1 + rng.Below(c.part.width - w + 1),
                                         c.part.y + 1 + rng.Below(c.part.height - h + 1), w, h}
                        : lumo::ImageBox{1 + rng.Below(c.image.width - w + 1),
                                         1 + rng.Below(c.image.height - h + 1), w, h});
    // Ink of a colour the cut has, looked for in it, in any colour or in another.
    const uint32_t word = cut.pixels[size_t(rng.Below(int32_t(cut.pixels.size())))];
    const int32_t inkRef =
        int32_t(((word >> 16) & 0xFF) | (word & 0xFF00) | ((word & 0xFF) << 16));
    lumo::TextTemplate tpl;
    ASSERT_TRUE(lumo::BuildGlyphTemplate(cut, uint32_t(inkRef), tpl));
    const int32_t pick = rng.Below(4);
    const int32_t ink = pick == 0 ? lumo::kAnyInkColour : pick == 1 ? kRefs[rng.Below(4)] : inkRef;
    // The whole part half the time, else an area that may reach past it.
    SearchRegion area;
    if (rng.Below(2))
      area = SearchRegion{rng.Below(c.part.width + 2) - 2, rng.Below(c.part.height + 2) - 2,
                          rng.Below(c.part.width + 4) - 2, rng.Below(c.part.height + 4) - 2};
    for (int32_t order = 1; order <= 6; ++order) {
      MatchPoint fast{9, 9}, slow{9, 9};
      bool a = lumo::GlyphSearch(c.View(), tpl, ink, area, order, fast);
      bool b = lumo::GlyphSearch(c.copy, tpl, ink, area, order, slow);
      EXPECT_SAME_ANSWER(a, fast, b, slow, "glyph, iteration " << iteration << " order " << order);
      found += a;
      const SearchRegion offset{c.part.x, c.part.y, c.part.width, c.part.height};
      a = lumo::SearchText(c.View(), tpl, ink, offset, order, fast);
      b = lumo::SearchText(c.copy, tpl, ink, offset, order, slow);
      EXPECT_SAME_ANSWER(a, fast, b, slow, "text, iteration " << iteration << " order " << order);
    }
  }
  EXPECT_GT(found, 500);
}

TEST(PixelViewSearch, AViewOfABufferIsTheBufferAndAnInconsistentOneIsEmpty) {
  const PixelBuffer buffer = lumo_test::TexturedBuffer(7, 5, 1);
  const PixelView view(buffer);
  ASSERT_TRUE(view.consistent());
  EXPECT_EQ(view.stride, 7);
  EXPECT_EQ(view.at(6, 4), buffer.at(6, 4));
  PixelBuffer broken = buffer;
  broken.pixels.pop_back();
  EXPECT_FALSE(PixelView(broken).consistent());
  // A stride below the width is no view a search may index.
  EXPECT_FALSE(PixelView(buffer.pixels.data(), 7, 5, 6).consistent());
  lumo::TextTemplate tpl;
  ASSERT_TRUE(lumo::BuildGlyphTemplate(lumo_test::Filled(2, 2, 0), 0, tpl));
  MatchPoint untouched{9, 9};
  EXPECT_FALSE(lumo::GlyphSearch(PixelView(), tpl, lumo::kAnyInkColour, SearchRegion{}, 1,
                                 untouched));
  EXPECT_EQ(untouched.x, 9);
}

}  // namespace
