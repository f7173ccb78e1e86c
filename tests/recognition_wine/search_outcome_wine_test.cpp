// Why a window search found nothing: the window went, it gave no image (a
// hung window), or the template was never built; apart from "found" the
// answer stays at (0, 0) for a picture and untouched for a text.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/picture_template_win32.h"
#include "recognition/search.h"
#include "recognition/search_win32.h"
#include "recognition/text_template_win32.h"
#include "tests/recognition_wine/bmp_util.h"
#include "tests/recognition_wine/pattern_window.h"
#include "tests/support/search_outcome_print.h"
#include "tests/support/standin_process.h"

using namespace lumo;
using recognition_test::Bmp24;
using recognition_test::kHangMessage;
using recognition_test::PatternWindow;
using recognition_test::PatternWord;

namespace {

constexpr int kWidth = 100, kHeight = 60;
// A cut of the window's pattern, found only where it was cut from: the
// pattern changes by one tolerance step from pixel to pixel, except where
// its channels wrap at 32, which the cut straddles in both directions.
constexpr int kCutX = 29, kCutY = 30, kCutWidth = 6, kCutHeight = 5;

TEST(SearchOutcome, EachFailureOfAWindowSearchSaysWhy) {
  PatternWindow live, hung;
  ASSERT_TRUE(live.Start(WS_POPUP, 10, 10, kWidth, kHeight));
  ASSERT_TRUE(hung.Start(WS_POPUP, 10, 100, kWidth, kHeight));
  HWND gone;
  {
    PatternWindow closed;
    ASSERT_TRUE(closed.Start(WS_POPUP, 10, 200, kWidth, kHeight));
    gone = closed.hwnd();
  }
  ASSERT_FALSE(IsWindow(gone));
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PostMessageW(hung.hwnd(), kHangMessage, reinterpret_cast<WPARAM>(release), 0));
  ASSERT_TRUE(lumo_test::WaitUntil([&] {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hung.hwnd(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &result) == 0;
  })) << "the hung window still answers";

  std::vector<uint32_t> words;
  for (int y = 0; y < kCutHeight; ++y)
    for (int x = 0; x < kCutWidth; ++x) words.push_back(PatternWord(kCutX + x, kCutY + y));
  PictureTemplate cut, unbuilt;
  ASSERT_TRUE(BuildPictureTemplate(cut, Bmp24(kCutWidth, kCutHeight, words), 0xFFFFFF));
  TextTemplate text, empty;
  ASSERT_TRUE(BuildTextTemplate(text, "确定", "宋体", TextStyle()));
  // Region x + centre + the cut's 0-based corner - 1, as every picture answer.
  const MatchPoint atCut = {1 + cut.centre.x + kCutX - 1, 1 + cut.centre.y + kCutY - 1};

  struct Case {
    const char* name;
    HWND window;
    const PictureTemplate* picture;  // else `text`
    const TextTemplate* text;
    SearchOutcome want;
    MatchPoint match;
  } cases[] = {
      {"picture, found", live.hwnd(), &cut, nullptr, SearchOutcome::kFound, atCut},
      {"text, not found", live.hwnd(), nullptr, &text, SearchOutcome::kNotFound, {0, 0}},
      {"picture, window gone", gone, &cut, nullptr, SearchOutcome::kWindowGone, {0, 0}},
      {"text, window gone", gone, nullptr, &text, SearchOutcome::kWindowGone, {7, 7}},
      {"picture, hung window", hung.hwnd(), &cut, nullptr, SearchOutcome::kCaptureRefused, {0, 0}},
      {"text, hung window", hung.hwnd(), nullptr, &text, SearchOutcome::kCaptureRefused, {7, 7}},
      {"picture, never built", live.hwnd(), &unbuilt, nullptr, SearchOutcome::kNoTemplate, {0, 0}},
      {"text, never built", live.hwnd(), nullptr, &empty, SearchOutcome::kNoTemplate, {7, 7}},
      {"picture, never built, window gone", gone, &unbuilt, nullptr, SearchOutcome::kNoTemplate,
       {0, 0}},
  };
  for (const Case& c : cases) {
    SearchRegion region{1, 1, kWidth, kHeight};
    MatchPoint match{7, 7};
    const SearchOutcome got =
        c.picture ? FindPicture(c.window, *c.picture, region, kScanRowsDown, match)
                  : FindText(c.window, *c.text, 0x0000FF, region, kScanRowsDown, match);
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_EQ(match.x, c.match.x) << c.name;
    EXPECT_EQ(match.y, c.match.y) << c.name;
  }
  SetEvent(release);
  CloseHandle(release);
}

}  // namespace
