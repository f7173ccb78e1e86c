// The stand-in draws a scene of texts and pictures; FindText and FindPicture
// on its game window, covered by another window, must answer with the exact
// match points: the template's centre from the found box, offset by the
// region. The expected boxes come from a capture of our own (PrintWindow and
// GetDIBits), not from the code under test.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "recognition/capture_win32.h"
#include "recognition/picture_template_win32.h"
#include "recognition/search.h"
#include "recognition/search_win32.h"
#include "recognition/text_template_win32.h"
#include "tests/recognition_wine/bmp_util.h"
#include "tests/support/bitmap_words.h"
#include "tests/support/search_outcome_print.h"
#include "tests/support/standin_process.h"

using namespace lumo;

namespace {

const char kSong[] = "宋体";

// The window's image as 0x00RRGGBB words masked to five bits per channel.
PixelBuffer OwnCapture(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  PixelBuffer image;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BOOL printed = PrintWindow(window, mem, 0);
  SelectObject(mem, old);
  std::vector<uint32_t> words;
  if (printed) words = lumo_test::ReadBitmapWords(mem, bmp, w, h);
  if (!words.empty()) {
    for (auto& word : words) word &= 0xF8F8F8;
    image.width = w;
    image.height = h;
    image.pixels = std::move(words);
  }
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return image;
}

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

// The box of the pixels equal to `word` inside [x0, x0 + w) x [y0, y0 + h).
Box BoxOf(const PixelBuffer& image, uint32_t word, int x0, int y0, int w, int h) {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (image.at(x, y) == word) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return Box();
  return Box{left, top, right - left + 1, bottom - top + 1};
}

// A 20 x 12 picture: a two-pixel frame in the mask colour (green) around a
// 16 x 8 cut of changing colours.
std::vector<uint32_t> FramedPicture(uint32_t seed) {
  std::vector<uint32_t> words(20 * 12, 0x00FF00);
  for (int y = 2; y < 10; ++y)
    for (int x = 2; x < 18; ++x) {
      uint32_t word = (seed + uint32_t(x) * 0x0C0418 + uint32_t(y) * 0x1C2008 +
                       uint32_t((x * y) % 5) * 0x300000) & 0xF8F8F8;
      if (word == 0x00F800) word = 0x08F800;  // never the mask colour itself
      words[size_t(y) * 20 + size_t(x)] = word;
    }
  return words;
}

class RecognitionEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    picturePath_ = lumo_test::TempFilePath(L"picture") + L".bmp";
    otherPath_ = lumo_test::TempFilePath(L"other") + L".bmp";
    pictureBytes_ = recognition_test::Bmp24(20, 12, FramedPicture(0x102030));
    otherBytes_ = recognition_test::Bmp24(20, 12, FramedPicture(0x604080));
    ASSERT_TRUE(lumo_test::WriteFileBytes(picturePath_, pictureBytes_));
    ASSERT_TRUE(lumo_test::WriteFileBytes(otherPath_, otherBytes_));

    lumo_test::StandInOptions options;
    options.inProcess = true;
    options.scenario =
        "scene main\n"
        "fill 0 0 1000 600 0x2A3B4C\n"
        "fill 80 180 200 60 0x000000\n"
        "text 100 200 12 plain 1 0x25EF04 可征收\n"
        "text 600 450 12 plain 1 0x25EF04 可征收\n"
        "text 300 80 14 bold 6 0xFFFFFF 确定\n"
        "text 420 300 15 bold 2 0x00D7FF 征收\n"
        "image 150 380 " + Narrow(picturePath_) + "\n"
        "image 700 120 " + Narrow(picturePath_) + "\n";
    ASSERT_TRUE(standIn_.Start(options));
    game_ = standIn_.game();

    RECT r;
    GetWindowRect(standIn_.host(), &r);
    cover_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"cover", WS_POPUP | WS_VISIBLE, r.left,
                             r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(cover_, nullptr);
    UpdateWindow(cover_);

    shot_ = OwnCapture(game_);
    ASSERT_EQ(shot_.width, 1000);
    ASSERT_EQ(shot_.height, 600);
  }
  void TearDown() override {
    if (cover_) DestroyWindow(cover_);
    standIn_.Stop();
    DeleteFileW(picturePath_.c_str());
    DeleteFileW(otherPath_.c_str());
  }

  // FindText's answer for the glyph box found in the capture.
  static MatchPoint TextAnswer(const Box& ink, const SearchRegion& region) {
    return MatchPoint{region.x + ink.left + 1 + ink.width / 2, region.y + ink.top + 1 + ink.height / 2};
  }

  lumo_test::StandIn standIn_;
  HWND game_ = nullptr;
  HWND cover_ = nullptr;
  PixelBuffer shot_;
  std::wstring picturePath_, otherPath_;
  std::string pictureBytes_, otherBytes_;
};

TEST_F(RecognitionEndToEnd, FindTextAnswersWithGlyphCentresInEveryScanOrder) {
  TextTemplate levy, confirm, collect, missing;
  TextStyle style;
  style.extraSpacing = 1;
  ASSERT_TRUE(BuildTextTemplate(levy, "可征收", kSong, style));
  style.size = -14;
  style.bold = 1;
  style.extraSpacing = 6;
  ASSERT_TRUE(BuildTextTemplate(confirm, "确定", kSong, style));
  style.size = -15;
  style.extraSpacing = 2;
  ASSERT_TRUE(BuildTextTemplate(collect, "征收", kSong, style));
  ASSERT_TRUE(BuildTextTemplate(missing, "确认", kSong, style));

  const uint32_t green = ColourToPixel(0x25EF04);
  Box upper = BoxOf(shot_, green, 90, 190, 200, 40);
  Box lower = BoxOf(shot_, green, 590, 440, 200, 40);
  Box white = BoxOf(shot_, 0xF8F8F8, 290, 70, 200, 40);
  Box gold = BoxOf(shot_, ColourToPixel(0x00D7FF), 410, 290, 200, 40);
  ASSERT_GT(upper.width, 0);
  ASSERT_GT(lower.width, 0);
  ASSERT_GT(white.width, 0);
  ASSERT_GT(gold.width, 0);
  EXPECT_EQ(levy.centre.x, upper.width / 2);
  EXPECT_EQ(levy.centre.y, upper.height / 2);

  struct Case {
    const char* name;
    const TextTemplate* tpl;
    int32_t ink;
    int32_t order;
    Box expected;
  };
  const Case cases[] = {
      {"levy, rows down", &levy, 0x25EF04, 1, upper},
      {"levy, rows up", &levy, 0x25EF04, 2, lower},
      {"levy, columns right", &levy, 0x25EF04, 3, upper},
      {"levy, columns left", &levy, 0x25EF04, 4, lower},
      {"levy, rings inward", &levy, 0x25EF04, 5, upper},
      {"levy, order 7 counts as 1", &levy, 0x25EF04, 7, upper},
      {"confirm, white", &confirm, 0xFFFFFF, 2, white},
      {"confirm, any colour", &confirm, -1, 2, white},
      {"collect, gold", &collect, 0x00D7FF, 2, gold},
  };
  for (const Case& c : cases) {
    SearchRegion region{1, 1, 1000, 600};
    MatchPoint match;
    ASSERT_EQ(FindText(game_, *c.tpl, c.ink, region, c.order, match), SearchOutcome::kFound)
        << c.name;
    MatchPoint want = TextAnswer(c.expected, region);
    EXPECT_EQ(match.x, want.x) << c.name;
    EXPECT_EQ(match.y, want.y) << c.name;
  }

  SearchRegion region{1, 1, 1000, 600};
  MatchPoint match{5, 5};
  EXPECT_EQ(FindText(game_, missing, 0xFFFFFF, region, 2, match), SearchOutcome::kNotFound);
  EXPECT_EQ(match.x, 0);
  EXPECT_EQ(match.y, 0);
  match = MatchPoint{5, 5};
  EXPECT_EQ(FindText(game_, levy, 0x25EF0C, region, 2, match), SearchOutcome::kNotFound)
      << "one step off in blue";
  EXPECT_EQ(match.x, 0);
}

TEST_F(RecognitionEndToEnd, WholeWindowCaptureAndBufferSearchAnswerInWindowCoordinates) {
  TextTemplate levy;
  TextStyle style;
  style.extraSpacing = 1;
  ASSERT_TRUE(BuildTextTemplate(levy, "可征收", kSong, style));
  Box lower = BoxOf(shot_, ColourToPixel(0x25EF04), 590, 440, 200, 40);

  SearchRegion whole{0, 0, 0, 0};
  CapturedImage capture = CaptureWindow(game_, whole, CaptureArea::kWholeWindow, CaptureRender::kRenderFirst);
  ASSERT_TRUE(capture);
  PixelBuffer buffer;
  ASSERT_TRUE(capture.Read(buffer));
  capture.Free();
  EXPECT_EQ(whole.width, 1000);
  EXPECT_EQ(whole.height, 600);
  EXPECT_EQ(buffer.pixels, shot_.pixels);

  SearchRegion area{1, 1, 1000, 600};
  MatchPoint match;
  ASSERT_TRUE(FindTextInBuffer(buffer, levy, 0x25EF04, area, 2, match));
  EXPECT_EQ(match.x, lower.left + 1 + lower.width / 2);
  EXPECT_EQ(match.y, lower.top + 1 + lower.height / 2);
}

TEST_F(RecognitionEndToEnd, FindPictureAnswersWithCutCentresInEveryScanOrder) {
  PictureTemplate picture, other;
  ASSERT_TRUE(BuildPictureTemplate(picture, pictureBytes_, 0x00FF00));
  ASSERT_TRUE(BuildPictureTemplate(other, otherBytes_, 0x00FF00));
  ASSERT_EQ(picture.centre.x, 8);
  ASSERT_EQ(picture.centre.y, 4);

  // The cut starts at image pixel (3, 3); drawn at (X, Y) its box starts at
  // window pixel (X + 2, Y + 2): the answer is region x + centre + box - 1.
  auto answer = [](int x, int y) { return MatchPoint{1 + 8 + x + 2 - 1, 1 + 4 + y + 2 - 1}; };
  const MatchPoint upperRight = answer(700, 120), lowerLeft = answer(150, 380);
  struct Case {
    int32_t order;
    MatchPoint expected;
  };
  for (const Case& c : {Case{1, upperRight}, Case{2, lowerLeft}, Case{3, lowerLeft},
                        Case{4, upperRight}, Case{5, upperRight}}) {
    SearchRegion region{1, 1, 1000, 600};
    MatchPoint match;
    ASSERT_EQ(FindPicture(game_, picture, region, c.order, match), SearchOutcome::kFound)
        << "order " << c.order;
    EXPECT_EQ(match.x, c.expected.x) << "order " << c.order;
    EXPECT_EQ(match.y, c.expected.y) << "order " << c.order;
  }

  for (int32_t order : {0, 7}) {
    SearchRegion region{1, 1, 1000, 600};
    MatchPoint match{3, 3};
    EXPECT_EQ(FindPicture(game_, picture, region, order, match), SearchOutcome::kNotFound)
        << order;
    EXPECT_EQ(match.x, 0);
  }
  SearchRegion region{1, 1, 1000, 600};
  MatchPoint match{3, 3};
  EXPECT_EQ(FindPicture(game_, other, region, 2, match), SearchOutcome::kNotFound);
  EXPECT_EQ(match.x, 0);
  EXPECT_EQ(match.y, 0);
}

}  // namespace
