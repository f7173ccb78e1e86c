#include "recognition/picture_template.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/recognition/fixtures.h"

namespace {

using lumo::BuildPictureTemplateFromPixels;
using lumo::PictureTemplate;
using lumo::PixelBuffer;

constexpr uint32_t kBlackRef = 0x000000;
constexpr uint32_t kGreenRef = 0x00FF00;  // colour reference; the word is 0x00F800

std::vector<int32_t> Indices(const PictureTemplate& t) {
  std::vector<int32_t> out;
  for (const auto& l : t.lines) out.push_back(l.index);
  return out;
}

TEST(PictureTemplate, TallImageGivesColumnLines) {
  // 6 x 7, every pixel content; every column alternates so all score alike.
  PixelBuffer img = lumo_test::Filled(6, 7, 0x080808);
  for (int32_t r = 0; r < 7; r += 2)
    for (int32_t c = 0; c < 6; ++c) img.pixels[size_t(r * 6 + c)] = 0x101010;
  PictureTemplate t;
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, img, kBlackRef));
  EXPECT_TRUE(t.linesAreColumns);
  EXPECT_EQ(t.extent.left, 1);
  EXPECT_EQ(t.extent.top, 1);
  EXPECT_EQ(t.extent.right, 5);
  EXPECT_EQ(t.extent.bottom, 6);
  EXPECT_EQ(t.centre.x, 3);
  EXPECT_EQ(t.centre.y, 3);
  ASSERT_EQ(t.lines.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t.lines[i].index, int32_t(i + 1));
    EXPECT_EQ(t.lines[i].pixels.size(), 7u);
    EXPECT_EQ(t.lines[i].start, 1);
    EXPECT_EQ(t.lines[i].span, 7);
    EXPECT_EQ(t.lines[i].changes, 6);
  }
  EXPECT_EQ(t.pixels.pixels, img.pixels);
  int32_t kc = 0, kr = 0;
  ASSERT_TRUE(lumo::TemplateKeyPosition(t, kc, kr));
  EXPECT_EQ(kc, 1);  // column lines: key column = index, key row = start
  EXPECT_EQ(kr, 1);
}

TEST(PictureTemplate, EqualScoresKeepTheirOrderAndAtMost14AreKept) {
  PixelBuffer img = lumo_test::TexturedBuffer(53, 25, 7);
  // Every row: the same pattern of 10 changes on a content background.
  for (int32_t r = 0; r < 25; ++r)
    for (int32_t c = 0; c < 53; ++c)
      img.pixels[size_t(r * 53 + c)] = (c < 11 && c % 2 == 1) ? 0x800000 : 0x404040;
  PictureTemplate t;
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, img, kBlackRef));
  EXPECT_FALSE(t.linesAreColumns);
  EXPECT_EQ(Indices(t), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  for (const auto& l : t.lines) {
    EXPECT_EQ(l.changes, 10);
    EXPECT_EQ(l.pixels.size(), 53u);
  }
}

TEST(PictureTemplate, LinesAreRankedByChangesThenPosition) {
  // Rows (wider than tall): scores 2, 0 (one background row inside the box
  // can't happen at the edge, so it sits in the middle), 1 (uniform), 4, 2.
  const uint32_t G = 0x00F800;  // the mask word of the green reference
  PixelBuffer img;
  img.width = 6;
  img.height = 5;
  img.pixels = {
      0x100000, 0x100000, 0x200000, 0x200000, 0x100000, 0x100000,  // 2 changes
      G,        G,        G,        G,        G,        G,         // 0: dropped
      0x300000, 0x300000, 0x300000, 0x300000, 0x300000, 0x300000,  // uniform: 1
      0x100000, 0x200000, 0x100000, 0x200000, 0x100000, 0x100000,  // 4 changes
      G,        0x100000, 0x200000, 0x100000, G,        G,         // 4 changes, start 2 span 3
  };
  PictureTemplate t;
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, img, kGreenRef, 0));
  EXPECT_EQ(t.mask, 0x00F800u);
  EXPECT_EQ(Indices(t), (std::vector<int32_t>{4, 5, 1, 3}));
  EXPECT_EQ(t.lines[1].start, 2);
  EXPECT_EQ(t.lines[1].span, 3);
  EXPECT_EQ(t.lines[3].changes, 1);
  int32_t kc = 0, kr = 0;
  ASSERT_TRUE(lumo::TemplateKeyPosition(t, kc, kr));
  EXPECT_EQ(kc, 1);  // row lines: key column = start, key row = index
  EXPECT_EQ(kr, 4);
}

TEST(PictureTemplate, SinglePixelLineScoresNothing) {
  PixelBuffer one = lumo_test::Filled(1, 1, 0x080808);
  PictureTemplate t;
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, one, kBlackRef));
  EXPECT_TRUE(t.lines.empty());
  EXPECT_EQ(t.extent.right, 0);

  PixelBuffer two = lumo_test::Filled(2, 1, 0x080808);
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, two, kBlackRef));
  ASSERT_EQ(t.lines.size(), 1u);
  EXPECT_EQ(t.lines[0].changes, 1);
}

TEST(PictureTemplate, FramedImageIsCroppedToTheInside) {
  // 10 x 9 image: a red frame (mask 0x0000FF -> word 0xF80000) two pixels
  // wide on the left, one elsewhere; content 7 x 6 at (3, 2).
  PixelBuffer img = lumo_test::Filled(10, 9, 0xF80000);
  for (int32_t r = 1; r <= 6; ++r)
    for (int32_t c = 2; c <= 8; ++c) img.pixels[size_t(r * 10 + c)] = uint32_t(0x000800 * (c + r));
  // One content pixel in the mask's colour inside: still inside the crop.
  img.pixels[size_t(3 * 10 + 5)] = 0xF80000;
  PictureTemplate t;
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, img, 0x0000FF, 3));
  EXPECT_EQ(t.extent.right, 6);
  EXPECT_EQ(t.extent.bottom, 5);
  EXPECT_EQ(t.centre.x, 3);
  EXPECT_EQ(t.centre.y, 3);
  EXPECT_EQ(t.tolerance, 24);
  EXPECT_EQ(t.pixels.width, 10);  // the uncropped image is kept
  const lumo::ImageBox box = lumo::ContentBox(img, 0xF80000);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.width, 7);
  EXPECT_EQ(box.height, 6);
  // Row 3 of the box holds the mask-coloured pixel: it is part of the line.
  for (const auto& l : t.lines) {
    ASSERT_EQ(l.pixels.size(), 7u);
    if (l.index == 3) {
      EXPECT_EQ(l.pixels[3], 0xF80000u);
    }
  }
}

TEST(PictureTemplate, ToleranceLevels) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 8},  {-5, 8},  {1, 8},   {3, 24},
                                               {10, 80}, {11, 80}, {INT32_MIN, 8}, {INT32_MAX, 80}};
  for (auto [level, tol] : cases) {
    EXPECT_EQ(lumo::ToleranceForLevel(level), tol) << level;
    PictureTemplate t;
    ASSERT_TRUE(BuildPictureTemplateFromPixels(t, lumo_test::Filled(2, 2, 8), kBlackRef, level));
    EXPECT_EQ(t.tolerance, tol);
  }
}

TEST(PictureTemplate, AllBackgroundGivesAnEmptyBoxWithoutLines) {
  PictureTemplate t;
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, lumo_test::Filled(4, 3, 0), kBlackRef));
  EXPECT_TRUE(t.lines.empty());
  EXPECT_EQ(t.centre.x, 0);
  EXPECT_EQ(t.extent.right, -1);
  EXPECT_EQ(t.pixels.pixels.size(), 12u);
}

TEST(PictureTemplate, UnusableImageLeavesTheTemplateAlone) {
  PictureTemplate t;
  ASSERT_TRUE(BuildPictureTemplateFromPixels(t, lumo_test::Filled(3, 2, 0x080808), kBlackRef, 2));
  const PictureTemplate before = t;
  PixelBuffer empty;
  EXPECT_FALSE(BuildPictureTemplateFromPixels(t, empty, kBlackRef));
  PixelBuffer inconsistent = lumo_test::Filled(3, 2, 0x080808);
  inconsistent.pixels.pop_back();
  EXPECT_FALSE(BuildPictureTemplateFromPixels(t, inconsistent, kBlackRef));
  EXPECT_EQ(t.tolerance, before.tolerance);
  EXPECT_EQ(t.lines.size(), before.lines.size());
  EXPECT_EQ(t.pixels.pixels, before.pixels.pixels);
}

TEST(PictureTemplate, CopyBoxFillsOutsidePixelsWithBlack) {
  PixelBuffer img = lumo_test::Filled(3, 2, 0x080808);
  const PixelBuffer out = lumo::CopyBox(img, lumo::ImageBox{0, 0, 5, 4});
  ASSERT_EQ(out.width, 5);
  ASSERT_EQ(out.height, 4);
  EXPECT_EQ(out.at(0, 0), 0u);
  EXPECT_EQ(out.at(1, 1), 0x080808u);
  EXPECT_EQ(out.at(3, 2), 0x080808u);
  EXPECT_EQ(out.at(4, 3), 0u);
}

}  // namespace
