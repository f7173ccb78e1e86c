// The catalogue's table and the images the program carries: every template
// a console builds from an image has one, of the listed size and form, and
// every picture's prepared box is the whole image.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "recognition/bmp_header.h"
#include "recognition/catalogue.h"
#include "recognition/picture_template.h"
#include "recognition/text_template.h"

using namespace lumo;

namespace {

// A 24-bit plain BMP decoded to pixel words (five bits per channel).
bool Decode(const EmbeddedImage& image, PixelBuffer& out) {
  BmpGeometry g;
  if (!CheckBmpHeader(image.bytes, image.size, g) || g.bitsPerPixel != 24 || g.compression != 0)
    return false;
  out.width = g.width;
  out.height = g.height;
  out.pixels.assign(size_t(g.width) * size_t(g.height), 0);
  for (int32_t y = 0; y < g.height; ++y) {
    const int32_t fileRow = g.topDown ? y : g.height - 1 - y;
    const unsigned char* row = image.bytes + g.pixelOffset + size_t(fileRow) * g.rowBytes;
    for (int32_t x = 0; x < g.width; ++x) {
      const unsigned char* p = row + size_t(x) * 3;
      out.pixels[size_t(y) * size_t(g.width) + size_t(x)] =
          (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) & kPixelMask;
    }
  }
  return true;
}

int32_t Count(const PixelBuffer& image, uint32_t word) {
  int32_t n = 0;
  for (uint32_t p : image.pixels) n += p == word;
  return n;
}

}  // namespace

TEST(Catalogue, NamesAreUniqueAndFollowTheirKind) {
  EXPECT_EQ(TextCatalogue().size(), 64u);
  EXPECT_EQ(PictureCatalogue().size(), 56u);
  std::set<std::string> names;
  for (const auto& t : TextCatalogue()) {
    EXPECT_EQ(std::string(t.name).rfind("txt_", 0), 0u) << t.name;
    EXPECT_TRUE(names.insert(t.name).second) << t.name;
    EXPECT_EQ(FindTextEntry(t.name), &t);
  }
  for (const auto& p : PictureCatalogue()) {
    EXPECT_EQ(std::string(p.name).rfind("pic_", 0), 0u) << p.name;
    EXPECT_TRUE(names.insert(p.name).second) << p.name;
    EXPECT_EQ(FindPictureEntry(p.name), &p);
  }
  EXPECT_EQ(FindTextEntry("pic_close_x_button"), nullptr);
  EXPECT_EQ(FindPictureEntry("txt_can_levy"), nullptr);
}

TEST(Catalogue, EveryPictureImageHasItsSizeNoMaskPixelAndAWholeImageBox) {
  for (ConsoleVariant variant : {ConsoleVariant::XP, ConsoleVariant::Win7}) {
    const bool win7 = variant == ConsoleVariant::Win7;
    for (const PictureEntry& entry : PictureCatalogue()) {
      const EmbeddedImage* image = ImageFor(entry.name, variant);
      if (!VariantHasPicture(entry, variant)) {
        EXPECT_EQ(image, nullptr) << entry.name;
        continue;
      }
      SCOPED_TRACE(std::string(entry.name) + (win7 ? " (WIN7+)" : " (XP)"));
      ASSERT_NE(image, nullptr);
      PixelBuffer pixels;
      ASSERT_TRUE(Decode(*image, pixels));
      const bool own = win7 && entry.win7Width > 0;
      EXPECT_EQ(pixels.width, own ? entry.win7Width : entry.width);
      EXPECT_EQ(pixels.height, own ? entry.win7Height : entry.height);
      EXPECT_EQ(Count(pixels, ColourToPixel(entry.mask)), 0);

      PictureTemplate tpl;
      ASSERT_TRUE(BuildPictureTemplateFromPixels(tpl, pixels, entry.mask, entry.level));
      EXPECT_EQ(tpl.extent.right + 1, pixels.width);
      EXPECT_EQ(tpl.extent.bottom + 1, pixels.height);
      EXPECT_EQ(tpl.tolerance, entry.level == 11 ? 80 : 8);
    }
  }
}

TEST(Catalogue, Win7TextImagesHaveTheirSizeWithTheInkClearOfTheEdges) {
  int images = 0;
  for (const TextEntry& entry : TextCatalogue()) {
    const EmbeddedImage* image = ImageFor(entry.name, ConsoleVariant::Win7);
    EXPECT_EQ(ImageFor(entry.name, ConsoleVariant::XP), nullptr) << entry.name;
    const bool fromImage =
        entry.win7 == Win7Text::kImage || entry.win7 == Win7Text::kDrawnThenImage;
    if (!fromImage) {
      EXPECT_EQ(image, nullptr) << entry.name;
      continue;
    }
    SCOPED_TRACE(entry.name);
    ++images;
    ASSERT_NE(image, nullptr);
    PixelBuffer pixels;
    ASSERT_TRUE(Decode(*image, pixels));
    EXPECT_EQ(pixels.width, entry.imageWidth);
    EXPECT_EQ(pixels.height, entry.imageHeight);
    // Ground above and below the ink, and beside it unless the text fills the
    // listed width (建筑队列等待中 takes all 89 columns).
    ImageBox ink = InkBox(pixels, ColourToPixel(entry.ink));
    EXPECT_GT(ink.width, 0);
    EXPECT_GT(ink.top, 1);
    EXPECT_LT(ink.top + ink.height - 1, pixels.height);
    if (ink.width < pixels.width) {
      EXPECT_GT(ink.left, 1);
      EXPECT_LT(ink.left + ink.width - 1, pixels.width);
    }
  }
  EXPECT_EQ(images, 11);
}
