#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bitmap_words.h"
#include "tests/support/input_lines.h"
#include "tests/support/standin_process.h"

using lumo_test::StandIn;
using lumo_test::StandInOptions;

namespace {

// 0x00RRGGBB words, top row first, as GetDIBits gives them at 32 bits.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x] & 0xFFFFFF; }
};

Image ReadBitmap(HDC dc, HBITMAP bmp, int width, int height) {
  Image image;
  image.pixels = lumo_test::ReadBitmapWords(dc, bmp, width, height);
  if (!image.pixels.empty()) {
    image.width = width;
    image.height = height;
  }
  return image;
}

// Why the last capture came out empty, for the failure message.
std::string captureFailure;

// The window's own picture through the render request, as the assistant takes it.
Image CaptureWithPrintWindow(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BOOL printed = PrintWindow(window, mem, 0);
  SelectObject(mem, old);
  Image image = printed ? ReadBitmap(mem, bmp, w, h) : Image();
  captureFailure = "window " + std::to_string(w) + " x " + std::to_string(h) + ", screen dc " +
                   (screen ? "ok" : "none") + ", memory dc " + (mem ? "ok" : "none") +
                   ", bitmap " + (bmp ? "ok" : "none") + ", PrintWindow " +
                   (printed ? "ok" : "failed (" + std::to_string(GetLastError()) + ")");
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return image;
}

// The text drawn red on black on a canvas of its own, at (2, 2).
Image RenderRedOnBlack(const wchar_t* text, int height, int spacing) {
  const int w = 200, h = 40;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  RECT all = {0, 0, w, h};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HFONT font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_STROKE_PRECIS,
                           CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, L"宋体");
  HGDIOBJ oldFont = SelectObject(mem, font);
  SetTextCharacterExtra(mem, spacing);
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, RGB(255, 0, 0));
  TextOutW(mem, 2, 2, text, int(wcslen(text)));
  SelectObject(mem, oldFont);
  DeleteObject(font);
  SelectObject(mem, oldBmp);
  Image image = ReadBitmap(mem, bmp, w, h);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return image;
}

// Every place where the red pixels of glyphs appear in ink and their black
// neighbours inside the glyph box do not.
std::vector<POINT> FindGlyphs(const Image& haystack, const Image& glyphs, uint32_t ink) {
  int left = glyphs.width, top = glyphs.height, right = -1, bottom = -1;
  for (int y = 0; y < glyphs.height; ++y)
    for (int x = 0; x < glyphs.width; ++x)
      if (glyphs.at(x, y) == 0xFF0000) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  std::vector<POINT> found;
  if (right < 0) return found;
  for (int oy = 0; oy + bottom - top < haystack.height; ++oy)
    for (int ox = 0; ox + right - left < haystack.width; ++ox) {
      bool match = true;
      for (int y = top; y <= bottom && match; ++y)
        for (int x = left; x <= right && match; ++x) {
          bool isInk = haystack.at(ox + x - left, oy + y - top) == ink;
          match = isInk == (glyphs.at(x, y) == 0xFF0000);
        }
      if (match) found.push_back(POINT{ox - left, oy - top});
    }
  return found;
}

const char kTaxScene[] =
    "scene city\n"
    "fill 0 0 1000 600 0x2A3B4C\n"
    "fill 40 40 300 300 0x3C4D2A\n"
    "text 100 200 12 plain 1 0x25EF04 可征收\n"
    "text 500 400 12 plain 1 0x25EF03 可征收\n"   // one step off in blue: not the ink
    "click 600 100 50 50 tax\n"
    "scene tax\n"
    "fill 0 0 1000 600 0x0000FF\n";

// Capture needs the stand-in inside this process (see StandInOptions).
StandInOptions InProcess(const char* scenario) {
  StandInOptions options;
  options.scenario = scenario;
  options.inProcess = true;
  return options;
}

TEST(WineSetup, RunsWithChineseCodePageAndSongFace) {
  EXPECT_EQ(GetACP(), 936u);
  // The face "宋体" resolves to the Song-style replacement with the GB2312 set.
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  wcscpy(query.lfFaceName, L"宋体");
  int charset = -1;
  EnumFontFamiliesExW(
      dc, &query,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<int*>(found) = font->lfCharSet;
        return 0;  // the first family reported is the one that counts
      },
      reinterpret_cast<LPARAM>(&charset), 0);
  DeleteDC(dc);
  EXPECT_EQ(charset, GB2312_CHARSET);
}

TEST(StandInCapture, CoveredGameWindowShowsTextPixelExact) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Start(InProcess(kTaxScene)));

  // A window of ours on top of the whole game window.
  RECT game;
  GetWindowRect(standIn.game(), &game);
  HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"cover", WS_POPUP | WS_VISIBLE,
                               game.left - 10, game.top - 10, game.right - game.left + 20,
                               game.bottom - game.top + 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(cover, nullptr);
  UpdateWindow(cover);

  Image shot = CaptureWithPrintWindow(standIn.game());
  DestroyWindow(cover);
  ASSERT_EQ(shot.width, 1000) << "capture failed: " << captureFailure;
  ASSERT_EQ(shot.height, 600);
  EXPECT_EQ(shot.at(10, 10), 0x4C3B2Au);

  Image glyphs = RenderRedOnBlack(L"可征收", 12, 1);
  ASSERT_EQ(glyphs.width, 200);
  std::vector<POINT> found = FindGlyphs(shot, glyphs, 0x04EF25);  // 0x25EF04 as red, green, blue
  ASSERT_EQ(found.size(), 1u);
  // The red text was drawn at (2, 2) of its canvas, the game's at (100, 200).
  EXPECT_EQ(found[0].x, 100 - 2);
  EXPECT_EQ(found[0].y, 200 - 2);
}

TEST(StandInRecord, PostedClickArrivesWithItsCoordinates) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Start({kTaxScene}));  // a process of its own, like the game
  PostMessageW(standIn.game(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 300));
  PostMessageW(standIn.game(), WM_LBUTTONUP, 0, MAKELPARAM(10, 300));
  ASSERT_TRUE(standIn.WaitForRecord([](const auto& r) { return r.message == WM_LBUTTONUP; }));

  auto clicks = standIn.Messages(WM_LBUTTONDOWN, WM_LBUTTONUP);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].message, uint32_t(WM_LBUTTONDOWN));
  EXPECT_EQ(clicks[0].wParam, 1u);
  EXPECT_EQ(clicks[0].lParam, 0x012C000Au);
  EXPECT_TRUE(clicks[0].posted);
  EXPECT_EQ(clicks[1].message, uint32_t(WM_LBUTTONUP));
  EXPECT_EQ(clicks[1].wParam, 0u);
  EXPECT_EQ(clicks[1].lParam, 0x012C000Au);
}

TEST(StandInRecord, SentKeyIsMarkedSentWithKeyState) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Start({kTaxScene}));
  SendMessageW(standIn.game(), WM_KEYDOWN, 'A', 0x001E0001);
  auto keys = standIn.Messages(WM_KEYDOWN, WM_KEYDOWN);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_FALSE(keys[0].posted);
  EXPECT_EQ(keys[0].wParam, uint64_t('A'));
  EXPECT_EQ(keys[0].lParam, 0x001E0001u);
  EXPECT_GE(keys[0].keyState, 0);
  EXPECT_GE(keys[0].numLockState, 0);
}

TEST(StandInScenes, ClickInsideTransitionRectangleChangesScene) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Start(InProcess(kTaxScene)));
  ASSERT_TRUE(standIn.WaitForScene("city"));

  // Outside the rectangle: nothing changes.
  PostMessageW(standIn.game(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(650, 100));
  PostMessageW(standIn.game(), WM_LBUTTONUP, 0, MAKELPARAM(650, 100));
  ASSERT_TRUE(standIn.WaitForRecord(
      [](const auto& r) { return r.message == WM_LBUTTONUP && r.lParam == 0x0064028Au; }));
  EXPECT_EQ(CaptureWithPrintWindow(standIn.game()).at(620, 120), 0x4C3B2Au);

  PostMessageW(standIn.game(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(649, 149));
  PostMessageW(standIn.game(), WM_LBUTTONUP, 0, MAKELPARAM(649, 149));
  ASSERT_TRUE(standIn.WaitForScene("tax"));
  EXPECT_EQ(CaptureWithPrintWindow(standIn.game()).at(620, 120), 0xFF0000u);
}

}  // namespace

// The record read as gestures. Two steps that overlap on a loaded machine
// interleave their messages; each gesture is still read whole, at the place
// where its button went down.
TEST(StandInRecord, InputLinesReadGesturesAlsoWhenStepsOverlap) {
  auto at = [](int x, int y) { return uint64_t(uint32_t(y) << 16 | uint32_t(x)); };
  auto message = [](unsigned long ms, uint32_t id, uint64_t w, uint64_t l) {
    lumo_test::Recorded r;
    r.ms = ms;
    r.event = "message";
    r.message = id;
    r.wParam = w;
    r.lParam = l;
    r.posted = true;
    return r;
  };
  struct Case {
    const char* name;
    std::vector<lumo_test::Recorded> record;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"one after another",
       {message(0, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 6)), message(10, WM_LBUTTONUP, 0, at(5, 6)),
        message(20, WM_LBUTTONDOWN, MK_LBUTTON, at(7, 8)),
        message(30, WM_MOUSEMOVE, MK_LBUTTON, at(70, 8)), message(240, WM_LBUTTONUP, 0, at(70, 8)),
        message(250, WM_KEYDOWN, VK_ESCAPE, 0), message(260, WM_KEYUP, VK_ESCAPE, 0),
        message(270, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 2)), message(271, WM_LBUTTONUP, 0, at(1, 2)),
        message(272, WM_LBUTTONDBLCLK, MK_LBUTTON, at(1, 2)),
        message(273, WM_LBUTTONUP, 0, at(1, 2)), message(280, WM_IME_CHAR, '2', 0),
        message(281, WM_IME_CHAR, '5', 0)},
       {"click (5, 6)", "drag (7, 8) -> (70, 8)", "key 0x1B", "double click (1, 2)",
        "typed 25"}},
      {"a click inside a drag, and two drags overlapping",
       {message(0, WM_LBUTTONDOWN, MK_LBUTTON, at(529, 406)),
        message(5, WM_LBUTTONDOWN, MK_LBUTTON, at(795, 371)),
        message(10, WM_LBUTTONUP, 0, at(529, 406)),
        message(15, WM_MOUSEMOVE, MK_LBUTTON, at(100, 371)),
        message(300, WM_LBUTTONDOWN, MK_LBUTTON, at(795, 371)),
        message(320, WM_LBUTTONUP, 0, at(100, 371)),
        message(330, WM_MOUSEMOVE, MK_LBUTTON, at(100, 371)),
        message(600, WM_LBUTTONUP, 0, at(100, 371))},
       {"click (529, 406)", "drag (795, 371) -> (100, 371)", "drag (795, 371) -> (100, 371)"}},
      {"a drag released seconds late on a loaded machine, a click between",
       {message(0, WM_LBUTTONDOWN, MK_LBUTTON, at(795, 371)),
        message(40, WM_MOUSEMOVE, MK_LBUTTON, at(100, 371)),
        message(3000, WM_LBUTTONDOWN, MK_LBUTTON, at(529, 406)),
        message(3010, WM_LBUTTONUP, 0, at(529, 406)),
        message(7000, WM_LBUTTONUP, 0, at(100, 371))},
       {"drag (795, 371) -> (100, 371)", "click (529, 406)"}},
      {"a held move ended by a click, and a release too soon for a drag",
       {message(0, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10)),
        message(5, WM_MOUSEMOVE, MK_LBUTTON, at(40, 10)),
        message(300, WM_LBUTTONDOWN, MK_LBUTTON, at(40, 10)),
        message(310, WM_LBUTTONUP, 0, at(40, 10)),
        message(9000, WM_LBUTTONDOWN, MK_LBUTTON, at(3, 3)),
        message(9005, WM_MOUSEMOVE, MK_LBUTTON, at(9, 3)),
        message(9010, WM_LBUTTONUP, 0, at(9, 3))},
       {"left down (10, 10)", "move, left held (40, 10)", "click (40, 10)", "left down (3, 3)",
        "move, left held (9, 3)", "message 0x0202 w 0x0 l 0x30009 at 9010 ms"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lumo_test::InputLines(c.record), c.lines) << c.name;
}
