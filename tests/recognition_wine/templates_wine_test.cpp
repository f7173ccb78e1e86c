#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "recognition/capture_win32.h"
#include "recognition/picture_template_win32.h"
#include "recognition/search_win32.h"
#include "recognition/text_template_win32.h"
#include "tests/recognition_wine/bmp_util.h"
#include "tests/support/bitmap_words.h"
#include "tests/support/search_outcome_print.h"

using namespace lumo;
using recognition_test::Bmp24;

namespace {

constexpr uint32_t kRed = 0xF80000;  // pure red as a pixel word
const char kSong[] = "宋体";

// A canvas of our own: a 32-bit DIB section in a memory context, black.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = lumo_test::TopDown32BitInfo(width, height);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                               nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    std::fill(bits_, bits_ + size_t(width) * size_t(height), 0u);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  void Fill(int x, int y, int w, int h, uint32_t word) {
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c) bits_[size_t(r) * size_t(width_) + size_t(c)] = word;
  }
  // Text in the game's font, drawn the way the game draws it.
  SIZE Text(int x, int y, const wchar_t* text, int height, bool bold, int spacing,
            COLORREF colour) {
    GdiFlush();
    HFONT font = CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, GB2312_CHARSET,
                             OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH,
                             L"宋体");
    HGDIOBJ old = SelectObject(dc_, font);
    SetTextCharacterExtra(dc_, spacing);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, colour);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc_, text, int(wcslen(text)), &extent);
    TextOutW(dc_, x, y, text, int(wcslen(text)));
    SelectObject(dc_, old);
    DeleteObject(font);
    GdiFlush();
    return extent;
  }
  PixelBuffer Pixels() const {
    PixelBuffer p;
    p.width = width_;
    p.height = height_;
    p.pixels.assign(bits_, bits_ + size_t(width_) * size_t(height_));
    for (auto& w : p.pixels) w &= 0xF8F8F8;
    return p;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// The rectangle of pixels that are not `background`, grown by `grow`.
PixelBuffer CutAround(const PixelBuffer& image, uint32_t background, int grow) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) != background) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  PixelBuffer cut;
  if (right < 0) return cut;
  cut.width = right - left + 1 + 2 * grow;
  cut.height = bottom - top + 1 + 2 * grow;
  for (int y = top - grow; y <= bottom + grow; ++y)
    for (int x = left - grow; x <= right + grow; ++x) cut.pixels.push_back(image.at(x, y));
  return cut;
}

// ---- picture templates ------------------------------------------------------

TEST(ReadEmbeddedImage, DecodesBottomUpAndTopDownFilesToQuantisedWords) {
  std::vector<uint32_t> words;
  for (int i = 0; i < 5 * 3; ++i) words.push_back(uint32_t(i * 0x0B1D37 + 0x070707) & 0xFFFFFF);
  for (bool topDown : {false, true}) {
    PixelBuffer buffer;
    ASSERT_TRUE(ReadEmbeddedImage(Bmp24(5, 3, words, topDown), buffer)) << topDown;
    ASSERT_EQ(buffer.width, 5);
    ASSERT_EQ(buffer.height, 3);
    for (size_t i = 0; i < words.size(); ++i)
      EXPECT_EQ(buffer.pixels[i], words[i] & 0xF8F8F8) << "pixel " << i << " topDown " << topDown;
  }
}

TEST(ReadEmbeddedImage, MalformedBytesAreRefusedAndBufferKept) {
  const std::string good = Bmp24(4, 2, std::vector<uint32_t>(8, 0x336699));
  std::string badSignature = good;
  badSignature[0] = 'X';
  std::string badInfoSize = good;
  badInfoSize[14] = 41;
  std::string truncated = good.substr(0, good.size() - 3);
  std::string longer = good + "xx";
  std::string offsetPastEnd = good;
  recognition_test::Put32(offsetPastEnd, 10, uint32_t(good.size() + 100));
  const std::string cases[] = {std::string(), good.substr(0, 53), badSignature, badInfoSize,
                               truncated, longer, offsetPastEnd};
  for (const std::string& bytes : cases) {
    PixelBuffer buffer;
    buffer.width = buffer.height = 1;
    buffer.pixels = {0xABCDEF};
    EXPECT_FALSE(ReadEmbeddedImage(bytes, buffer)) << "length " << bytes.size();
    EXPECT_EQ(buffer.pixels, std::vector<uint32_t>{0xABCDEF});
  }
  PixelBuffer none;
  EXPECT_FALSE(ReadEmbeddedImage(nullptr, 100, none));
}

TEST(BuildPictureTemplate, DecodesAndPreparesOrLeavesTemplateUnchanged) {
  // A 6 x 4 cut in a green frame of the mask colour.
  const uint32_t g = 0x00FF00;
  std::vector<uint32_t> words(8 * 6, g);
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 6; ++x) words[size_t(y) * 8 + size_t(x)] = uint32_t(0x101010 * (x + y));
  PictureTemplate tpl;
  ASSERT_TRUE(BuildPictureTemplate(tpl, Bmp24(8, 6, words), 0x00FF00, 3));
  EXPECT_EQ(tpl.mask, 0x00F800u);
  EXPECT_EQ(tpl.tolerance, 24);
  EXPECT_EQ(tpl.pixels.width, 8);
  EXPECT_EQ(tpl.extent.right, 5);
  EXPECT_EQ(tpl.extent.bottom, 3);
  EXPECT_EQ(tpl.centre.x, 3);
  EXPECT_EQ(tpl.centre.y, 2);

  PictureTemplate before = tpl;
  EXPECT_FALSE(BuildPictureTemplate(tpl, std::string("BM"), 0x00FF00));
  EXPECT_EQ(tpl.pixels.pixels, before.pixels.pixels);
  EXPECT_EQ(tpl.lines.size(), before.lines.size());
}

// ---- text templates ---------------------------------------------------------

TEST(FontCharsetFor, InstalledFamilyGivesItsSetAndUnknownFaceZero) {
  EXPECT_EQ(FontCharsetFor(kSong), GB2312_CHARSET);
  EXPECT_EQ(FontCharsetFor("No Such Face 123"), 0);
}

TEST(RenderText, BoldSpacedWordIsCutWithOneBlackPixelAround) {
  PixelBuffer image;
  TextStyle style;
  style.size = -14;
  style.bold = 1;
  style.extraSpacing = 6;
  ASSERT_TRUE(RenderText(image, "确定", kSong, style));

  // The same word drawn independently, red on black, and cut the same way.
  Canvas canvas(200, 60);
  canvas.Text(2, 2, L"确定", 14, true, 6, RGB(255, 0, 0));
  PixelBuffer expected = CutAround(canvas.Pixels(), 0, 1);
  ASSERT_EQ(image.width, expected.width);
  ASSERT_EQ(image.height, expected.height);
  EXPECT_EQ(image.pixels, expected.pixels);

  int red = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint32_t w = image.at(x, y);
      ASSERT_TRUE(w == 0 || w == kRed) << "only red and black: (" << x << ", " << y << ")";
      bool border = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
      if (border) {
        EXPECT_EQ(w, 0u) << "border (" << x << ", " << y << ")";
      }
      red += w == kRed;
    }
  EXPECT_GT(red, 40);
}

TEST(BuildTextTemplate, EveryRedPixelIsInkAndItsBlackNeighboursBackground) {
  TextStyle style;
  style.size = -14;
  style.bold = 1;
  style.extraSpacing = 6;
  PixelBuffer image;
  ASSERT_TRUE(RenderText(image, "确定", kSong, style));
  TextTemplate tpl;
  ASSERT_TRUE(BuildTextTemplate(tpl, "确定", kSong, style));

  // Expected points in template coordinates: the ink box starts at image
  // pixel (1, 1) (0-based) because of the black border.
  std::set<std::tuple<int, int, int>> expected;
  for (int y = 1; y < image.height - 1; ++y)
    for (int x = 1; x < image.width - 1; ++x) {
      bool ink = image.at(x, y) == kRed;
      bool touches = false;
      const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k], ny = y + dy[k];
        bool inBox = nx >= 1 && ny >= 1 && nx < image.width - 1 && ny < image.height - 1;
        touches = touches || (inBox && image.at(nx, ny) == kRed);
      }
      if (ink || touches) expected.insert({x, y, ink ? 1 : 0});
    }
  std::set<std::tuple<int, int, int>> actual;
  for (const GlyphPoint& p : tpl.points) actual.insert({p.x, p.y, p.ink});
  EXPECT_EQ(actual.size(), tpl.points.size()) << "no point twice";
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(tpl.size.width, image.width - 2);
  EXPECT_EQ(tpl.size.height, image.height - 2);
  EXPECT_EQ(tpl.centre.x, (image.width - 2) / 2);
  EXPECT_EQ(tpl.centre.y, (image.height - 2) / 2);
}

TEST(RenderText, EmptyMiddleLineKeepsTheLinePitch) {
  TextStyle style;
  style.size = -12;
  style.lineGap = 3;
  PixelBuffer single, three;
  ASSERT_TRUE(RenderText(single, "定", kSong, style));
  ASSERT_TRUE(RenderText(three, "定\r\n\r\n定", kSong, style));

  Canvas canvas(50, 50);
  SIZE cell = canvas.Text(0, 0, L"定", 12, false, 0, RGB(255, 0, 0));
  const int pitch = 2 * (int(cell.cy) + 3);  // line 3 starts two line heights and gaps lower

  ASSERT_EQ(three.width, single.width);
  ASSERT_EQ(three.height, single.height + pitch);
  for (int y = 0; y < three.height; ++y)
    for (int x = 0; x < three.width; ++x) {
      uint32_t want = 0;
      if (y < single.height) want = single.at(x, y);
      if (y >= pitch && single.at(x, y - pitch) != 0) want = single.at(x, y - pitch);
      ASSERT_EQ(three.at(x, y), want) << "(" << x << ", " << y << ")";
    }
}

TEST(RenderText, RefusedArgumentsLeaveImageAndTemplateUnchanged) {
  struct Case {
    const char* name;
    std::string text, font;
    int32_t size;
  };
  const Case cases[] = {
      {"empty text", "", kSong, -12},
      {"size zero", "确定", kSong, 0},
      {"positive size", "确定", kSong, 12},
      {"empty font", "确定", "", -12},
      {"nothing visible", "   ", kSong, -12},
  };
  for (const Case& c : cases) {
    PixelBuffer image;
    image.width = image.height = 1;
    image.pixels = {0x010203};
    TextStyle style;
    style.size = c.size;
    EXPECT_FALSE(RenderText(image, c.text, c.font, style)) << c.name;
    EXPECT_EQ(image.pixels, std::vector<uint32_t>{0x010203}) << c.name;
    TextTemplate tpl;
    tpl.points = {GlyphPoint{3, 4, 1}};
    EXPECT_FALSE(BuildTextTemplate(tpl, c.text, c.font, style)) << c.name;
    ASSERT_EQ(tpl.points.size(), 1u) << c.name;
    EXPECT_EQ(tpl.points[0].x, 3) << c.name;
  }
}

TEST(BuildGlyphTemplateFromImage, TakesInkOfTheGivenColourFromBmp) {
  // A 2 x 2 block of ink 0x25EF04 (colour reference) in a 6 x 5 grey image.
  std::vector<uint32_t> words(6 * 5, 0x808080);
  for (int y = 1; y <= 2; ++y)
    for (int x = 2; x <= 3; ++x) words[size_t(y) * 6 + size_t(x)] = 0x04EF25;
  TextTemplate tpl;
  ASSERT_TRUE(BuildGlyphTemplateFromImage(tpl, Bmp24(6, 5, words), 0x25EF04));
  int ink = 0;
  for (const GlyphPoint& p : tpl.points) ink += p.ink;
  EXPECT_EQ(ink, 4);

  TextTemplate untouched;
  EXPECT_FALSE(BuildGlyphTemplateFromImage(untouched, std::string(60, 'x'), 0x25EF04));
  EXPECT_TRUE(untouched.points.empty());
}

// ---- searches on a memory device context ------------------------------------

TEST(FindText, MemoryContextWholeAndRegionAnswersInContextCoordinates) {
  TextStyle style;
  style.size = -14;
  style.bold = 1;
  style.extraSpacing = 6;
  TextTemplate tpl;
  ASSERT_TRUE(BuildTextTemplate(tpl, "确定", kSong, style));

  Canvas canvas(300, 120);
  canvas.Fill(0, 0, 300, 120, 0x404040);
  canvas.Text(60, 40, L"确定", 14, true, 6, RGB(255, 0, 0));
  // Where the ink box landed, from our own drawing.
  PixelBuffer drawn = canvas.Pixels();
  int left = 300, top = 120;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 300; ++x)
      if (drawn.at(x, y) == kRed) left = std::min(left, x), top = std::min(top, y);
  ASSERT_LT(left, 300);

  MatchPoint match;
  SearchRegion whole{0, 0, 0, 0};
  ASSERT_TRUE(FindText(canvas.dc(), tpl, 0x0000FF, whole, 1, match));
  EXPECT_EQ(match.x, left + 1 + tpl.centre.x);
  EXPECT_EQ(match.y, top + 1 + tpl.centre.y);

  SearchRegion part{20, 10, 250, 100};
  ASSERT_TRUE(FindText(canvas.dc(), tpl, 0x0000FF, part, 2, match));
  EXPECT_EQ(match.x, 20 + (left - 20) + 1 + tpl.centre.x);
  EXPECT_EQ(match.y, 10 + (top - 10) + 1 + tpl.centre.y);

  // One quantisation step off in red: not the ink.
  match = MatchPoint{5, 5};
  EXPECT_FALSE(FindText(canvas.dc(), tpl, 0x0000F0, whole, 1, match));
  EXPECT_EQ(match.x, 0);
  EXPECT_EQ(match.y, 0);
  // Any single colour.
  ASSERT_TRUE(FindText(canvas.dc(), tpl, -1, whole, 1, match));
  EXPECT_EQ(match.x, left + 1 + tpl.centre.x);
}

TEST(FindPicture, MemoryContextFindsDrawnCut) {
  std::vector<uint32_t> words(7 * 5);
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint32_t(0x203040 + 0x081008 * (i % 7) + 0x100000 * (i / 7));
  PictureTemplate tpl;
  ASSERT_TRUE(BuildPictureTemplate(tpl, Bmp24(7, 5, words), 0xFFFFFF));

  Canvas canvas(200, 100);
  canvas.Fill(0, 0, 200, 100, 0x000000);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) canvas.Fill(120 + x, 30 + y, 1, 1, words[size_t(y) * 7 + size_t(x)]);
  SearchRegion region{0, 0, 0, 0};
  MatchPoint match;
  ASSERT_TRUE(FindPicture(canvas.dc(), tpl, region, 1, match));
  // Region x + centre x + origin column, with the box at 0-based (120, 30).
  EXPECT_EQ(match.x, 0 + tpl.centre.x + 120 - 1);
  EXPECT_EQ(match.y, 0 + tpl.centre.y + 30 - 1);
  EXPECT_EQ(region.width, 200);

  SearchRegion part{100, 20, 60, 40};
  ASSERT_TRUE(FindPicture(canvas.dc(), tpl, part, 3, match));
  EXPECT_EQ(match.x, 100 + tpl.centre.x + (120 - 100) - 1);
  EXPECT_EQ(match.y, 20 + tpl.centre.y + (30 - 20) - 1);
}

// ---- bad input --------------------------------------------------------------

TEST(Search, BadInputGivesNegativeAnswers) {
  Canvas canvas(50, 50);
  PictureTemplate unbuilt;
  TextTemplate empty;
  SearchRegion region{1, 1, 50, 50};
  MatchPoint match{9, 9};
  EXPECT_FALSE(FindPicture(canvas.dc(), unbuilt, region, 1, match));
  EXPECT_EQ(match.x, 0);

  PictureTemplate built;
  ASSERT_TRUE(BuildPictureTemplate(built, Bmp24(2, 2, {0x111111, 0x222222, 0x333333, 0x444444}), 0xFFFFFF));
  for (int order : {0, 7}) {
    match = MatchPoint{9, 9};
    EXPECT_FALSE(FindPicture(canvas.dc(), built, region, order, match)) << order;
    EXPECT_EQ(match.y, 0);
  }

  match = MatchPoint{9, 9};
  EXPECT_FALSE(FindText(canvas.dc(), empty, 0x0000FF, region, 1, match));
  EXPECT_EQ(match.x, 9) << "a template without points leaves the answer alone";

  // Not a memory context, and a window that no longer exists.
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  DestroyWindow(gone);
  TextTemplate tpl;
  TextStyle style;
  ASSERT_TRUE(BuildTextTemplate(tpl, "确定", kSong, style));
  match = MatchPoint{9, 9};
  EXPECT_FALSE(FindText(HDC(nullptr), tpl, 0x0000FF, region, 1, match));
  EXPECT_EQ(FindText(gone, tpl, 0x0000FF, region, 1, match), SearchOutcome::kWindowGone);
  EXPECT_EQ(match.x, 9) << "no capture: the answer is left alone";
  EXPECT_EQ(FindPicture(gone, built, region, 1, match), SearchOutcome::kWindowGone);
  EXPECT_EQ(match.x, 0);
}

}  // namespace
