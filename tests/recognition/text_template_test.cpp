#include "recognition/text_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recognition/fixtures.h"

namespace {

using lumo::BuildGlyphTemplate;
using lumo::GlyphPoint;
using lumo::TextTemplate;

constexpr uint32_t kRedRef = 0x0000FF;  // colour reference; word 0xF80000
constexpr uint32_t kRedWord = 0xF80000;

uint32_t Word(char ch) {
  switch (ch) {
    case '#': return kRedWord;
    case 'o': return 0x00F800;  // another colour: background to the glyph
    default: return 0;
  }
}

// Points as text: "x,y,i" triples.
std::string Describe(const std::vector<GlyphPoint>& points) {
  std::string s;
  for (const GlyphPoint& p : points)
    s += std::to_string(p.x) + "," + std::to_string(p.y) + (p.ink ? "i " : "b ");
  return s;
}

TEST(GlyphTemplate, MarksInkAndTheBackgroundBesideIt) {
  // A hollow 5 x 5 square at image (3, 2): 16 ink pixels, the 8 background
  // pixels touching them inside the box, and not the hole's centre.
  const lumo::PixelBuffer img = lumo_test::FromText(
      {
          "........",
          "..#####.",
          "..#...#.",
          "..#.o.#.",
          "..#...#.",
          "..#####.",
          "........",
      },
      Word);
  TextTemplate t;
  ASSERT_TRUE(BuildGlyphTemplate(img, kRedRef, t));
  EXPECT_EQ(t.size.width, 5);
  EXPECT_EQ(t.size.height, 5);
  EXPECT_EQ(t.centre.x, 2);
  EXPECT_EQ(t.centre.y, 2);
  EXPECT_EQ(Describe(t.points),
            "1,1i 2,1i 3,1i 4,1i 5,1i "
            "1,2i 2,2b 3,2b 4,2b 5,2i "
            "1,3i 2,3b 4,3b 5,3i "
            "1,4i 2,4b 3,4b 4,4b 5,4i "
            "1,5i 2,5i 3,5i 4,5i 5,5i ");
}

TEST(GlyphTemplate, BackgroundBeforeTheFirstInkOfARowComesFirst) {
  // The top row starts with background beside ink: the list starts with it.
  const lumo::PixelBuffer img = lumo_test::FromText(
      {
          ".......",
          "...#...",
          ".#####.",
          "...#...",
          "...#...",
          ".......",
      },
      Word);
  TextTemplate t;
  ASSERT_TRUE(BuildGlyphTemplate(img, kRedRef, t));
  EXPECT_EQ(t.size.width, 5);
  EXPECT_EQ(t.size.height, 4);
  EXPECT_EQ(Describe(t.points),
            "1,1b 2,1b 3,1i 4,1b 5,1b "
            "1,2i 2,2i 3,2i 4,2i 5,2i "
            "1,3b 2,3b 3,3i 4,3b 5,3b "
            "2,4b 3,4i 4,4b ");
}

TEST(GlyphTemplate, SolidShapeGetsTheRing) {
  // A solid 2 x 3 block: no background inside its box, so the ring of the
  // outside neighbours is added and the size grows by 2.
  const lumo::PixelBuffer img = lumo_test::FromText(
      {
          "....",
          ".##.",
          ".##.",
          ".##.",
      },
      Word);
  TextTemplate t;
  ASSERT_TRUE(BuildGlyphTemplate(img, kRedRef, t));
  EXPECT_EQ(t.size.width, 4);
  EXPECT_EQ(t.size.height, 5);
  EXPECT_EQ(t.centre.x, 1);  // of the ink box, unchanged by the ring
  EXPECT_EQ(t.centre.y, 1);
  EXPECT_EQ(Describe(t.points),
            "2,2i 3,2i 2,3i 3,3i 2,4i 3,4i "
            "1,2b 1,3b 1,4b "
            "4,2b 4,3b 4,4b "
            "2,1b 3,1b "
            "2,5b 3,5b ");
}

TEST(GlyphTemplate, FourBackgroundPointsStillGetTheRing) {
  // A plus: exactly 4 background points inside its box -> ring appended.
  const lumo::PixelBuffer img = lumo_test::FromText({".#.", "###", ".#."}, Word);
  TextTemplate t;
  ASSERT_TRUE(BuildGlyphTemplate(img, kRedRef, t));
  EXPECT_EQ(t.size.width, 5);
  EXPECT_EQ(t.size.height, 5);
  EXPECT_EQ(t.points.size(), 9u + 12u);
  EXPECT_EQ(Describe({t.points[0], t.points[9]}), "2,2b 2,2b ");  // rings may repeat a point
}

TEST(GlyphTemplate, NoInkGivesTheSevenBySevenFallback) {
  const lumo::PixelBuffer img = lumo_test::FromText({"oo.", "..o"}, Word);
  TextTemplate t;
  t.points.push_back(GlyphPoint{9, 9, 1});
  ASSERT_TRUE(BuildGlyphTemplate(img, kRedRef, t));
  EXPECT_EQ(t.size.width, 7);
  EXPECT_EQ(t.size.height, 7);
  EXPECT_EQ(t.centre.x, 0);
  EXPECT_EQ(t.centre.y, 0);
  ASSERT_EQ(t.points.size(), 49u);
  EXPECT_EQ(Describe({t.points[0], t.points[1], t.points[24], t.points[48]}),
            "4,4i 2,1b 1,1b 7,7b ");
  int ink = 0;
  for (const GlyphPoint& p : t.points) ink += p.ink;
  EXPECT_EQ(ink, 1);

  lumo::PixelBuffer empty;
  ASSERT_TRUE(BuildGlyphTemplate(empty, kRedRef, t));
  EXPECT_EQ(t.points.size(), 49u);
}

TEST(GlyphTemplate, InkColourIsAColourReference) {
  // 0x0000FF names red; blue pixels (word 0x0000F8) are not ink.
  lumo::PixelBuffer img = lumo_test::Filled(4, 4, 0);
  img.pixels[5] = 0x0000F8;
  img.pixels[10] = kRedWord;
  TextTemplate t;
  ASSERT_TRUE(BuildGlyphTemplate(img, kRedRef, t));
  const lumo::ImageBox box = lumo::InkBox(img, kRedWord);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.width, 1);
  EXPECT_EQ(t.size.width, 3);  // a single ink pixel: ring added
  EXPECT_EQ(t.points[0].ink, 1);
}

}  // namespace
