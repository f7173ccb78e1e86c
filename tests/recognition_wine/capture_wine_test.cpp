#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "recognition/capture_win32.h"
#include "tests/recognition_wine/pattern_window.h"
#include "tests/support/bitmap_words.h"
#include "tests/support/standin_process.h"

using namespace lumo;
using recognition_test::PatternWindow;
using recognition_test::PatternWord;
using recognition_test::kHangMessage;

namespace {

constexpr DWORD kNoBorder = WS_POPUP;
constexpr DWORD kBorders = WS_POPUP | WS_CAPTION | WS_THICKFRAME;

constexpr CaptureArea kClient = CaptureArea::kClientArea;
constexpr CaptureArea kWhole = CaptureArea::kWholeWindow;
constexpr CaptureRender kRender = CaptureRender::kRenderFirst;
constexpr CaptureRender kCopyScreen = CaptureRender::kCopyScreen;

struct Shot {
  bool ok = false;
  PixelBuffer pixels;
};

Shot Capture(HWND window, SearchRegion& region, CaptureArea area, CaptureRender render) {
  Shot shot;
  CapturedImage capture = CaptureWindow(window, region, area, render);
  if (!capture) return shot;
  shot.ok = capture.Read(shot.pixels);
  EXPECT_TRUE(capture.Free());
  EXPECT_FALSE(capture);
  return shot;
}

// Names the first pixel of `shot` in [0, width) x [0, height) that is not the
// pattern at (x + dx, y + dy); empty when all are.
std::string PatternMismatch(const PixelBuffer& shot, int dx, int dy, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (shot.at(x, y) != PatternWord(x + dx, y + dy)) {
        char text[120];
        std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, pattern (%d, %d) is %06X", x, y,
                      unsigned(shot.at(x, y)), x + dx, y + dy, unsigned(PatternWord(x + dx, y + dy)));
        return text;
      }
  return std::string();
}

// The window and client rectangles in screen coordinates.
void Rectangles(HWND window, WindowGeometry& outer, WindowGeometry& client) {
  ASSERT_TRUE(QueryWindowGeometry(window, outer, kGeometryKeepScreen));
  ASSERT_TRUE(QueryWindowGeometry(window, client, kGeometryKeepScreen | kGeometryClient));
}

// A top-most plain window over `rect` (screen coordinates), on this thread.
HWND CoverWindow(int x, int y, int width, int height) {
  HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"cover", WS_POPUP | WS_VISIBLE, x, y,
                               width, height, nullptr, nullptr, nullptr, nullptr);
  if (cover) UpdateWindow(cover);
  return cover;
}

TEST(CaptureWindow, RendersCoveredWindowWithoutItsCover) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 40, 60, 300, 200));
  HWND cover = CoverWindow(20, 40, 360, 260);
  ASSERT_NE(cover, nullptr);

  SearchRegion region{1, 1, 300, 200};
  Shot shot = Capture(target.hwnd(), region, kClient, kRender);
  DestroyWindow(cover);
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(shot.pixels.width, 300);
  ASSERT_EQ(shot.pixels.height, 200);
  EXPECT_EQ(PatternMismatch(shot.pixels, 0, 0, 300, 200), "");
}

TEST(CaptureWindow, EmptyRegionTakesWholeWindowOrClientAreaAndIsRewritten) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kBorders, 50, 50, 240, 160));
  WindowGeometry outer, client;
  Rectangles(target.hwnd(), outer, client);
  ASSERT_GT(outer.width, client.width) << "the window must have a frame";
  ASSERT_GT(outer.height, client.height);

  SearchRegion whole{0, 0, 0, 0};
  Shot shot = Capture(target.hwnd(), whole, kWhole, kRender);
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(whole.x, 0);
  EXPECT_EQ(whole.y, 0);
  EXPECT_EQ(whole.width, outer.width);
  EXPECT_EQ(whole.height, outer.height);
  ASSERT_EQ(shot.pixels.width, outer.width);
  ASSERT_EQ(shot.pixels.height, outer.height);
  // The client area sits inside the frame of the whole-window image.
  PixelBuffer inside;
  int left = client.x - outer.x, top = client.y - outer.y;
  inside.width = client.width;
  inside.height = client.height;
  for (int y = 0; y < client.height; ++y)
    for (int x = 0; x < client.width; ++x) inside.pixels.push_back(shot.pixels.at(left + x, top + y));
  EXPECT_EQ(PatternMismatch(inside, 0, 0, client.width, client.height), "");

  SearchRegion clientOnly{7, 9, 0, 0};
  shot = Capture(target.hwnd(), clientOnly, kClient, kRender);
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(clientOnly.x, 0);
  EXPECT_EQ(clientOnly.y, 0);
  EXPECT_EQ(clientOnly.width, 240);
  EXPECT_EQ(clientOnly.height, 160);
  ASSERT_EQ(shot.pixels.width, 240);
  ASSERT_EQ(shot.pixels.height, 160);
  EXPECT_EQ(PatternMismatch(shot.pixels, 0, 0, 240, 160), "");
}

// The routines' region (1, 1, W, H): on a window without borders W x H is the
// window's whole size and the region's x and y go unused; on a window with
// borders, a region smaller than the window is cut from the client area.
TEST(CaptureWindow, RoutineRegionWithAndWithoutBorders) {
  {
    SCOPED_TRACE("no border");
    PatternWindow target;
    ASSERT_TRUE(target.Start(kNoBorder, 30, 30, 320, 180));
    SearchRegion region{1, 1, 320, 180};
    Shot shot = Capture(target.hwnd(), region, kClient, kRender);
    ASSERT_TRUE(shot.ok);
    EXPECT_EQ(region.x, 1);
    EXPECT_EQ(region.y, 1);
    ASSERT_EQ(shot.pixels.width, 320);
    ASSERT_EQ(shot.pixels.height, 180);
    EXPECT_EQ(PatternMismatch(shot.pixels, 0, 0, 320, 180), "");
  }
  {
    SCOPED_TRACE("borders");
    PatternWindow target;
    ASSERT_TRUE(target.Start(kBorders, 30, 30, 320, 180));
    WindowGeometry outer, client;
    Rectangles(target.hwnd(), outer, client);
    ASSERT_GT(outer.width, 320);
    ASSERT_GT(outer.height, 180);
    SearchRegion region{1, 1, 320, 180};
    Shot shot = Capture(target.hwnd(), region, kClient, kRender);
    ASSERT_TRUE(shot.ok);
    ASSERT_EQ(shot.pixels.width, 320);
    ASSERT_EQ(shot.pixels.height, 180);
    // From client pixel (1, 1); the last column and row lie beyond the client
    // area, where the window image ends (its frame, or nothing at all).
    EXPECT_EQ(PatternMismatch(shot.pixels, 1, 1, 319, 179), "");

    // Equal to the window in one direction only: the whole window image.
    SearchRegion wide{1, 1, outer.width, 100};
    shot = Capture(target.hwnd(), wide, kClient, kRender);
    ASSERT_TRUE(shot.ok);
    EXPECT_EQ(shot.pixels.width, outer.width);
    EXPECT_EQ(shot.pixels.height, outer.height);
    EXPECT_EQ(shot.pixels.at(0, 0), recognition_test::kFrameWord);
  }
}

TEST(CaptureWindow, DeviceContextPathCopiesVisibleWindow) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 700, 500, 200, 120));
  std::string mismatch;
  // The window reaches the screen some time after it is shown.
  bool same = lumo_test::WaitUntil([&] {
    SearchRegion region{0, 0, 0, 0};
    Shot shot = Capture(target.hwnd(), region, kClient, kCopyScreen);
    if (!shot.ok || shot.pixels.width != 200 || shot.pixels.height != 120) {
      mismatch = "capture failed or has the wrong size";
      return false;
    }
    mismatch = PatternMismatch(shot.pixels, 0, 0, 200, 120);
    return mismatch.empty();
  });
  EXPECT_TRUE(same) << mismatch;

  SearchRegion part{10, 20, 50, 40};
  Shot shot = Capture(target.hwnd(), part, kClient, kCopyScreen);
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(shot.pixels.width, 50);
  EXPECT_EQ(PatternMismatch(shot.pixels, 10, 20, 50, 40), "");
}

TEST(CaptureWindow, WindowZeroCapturesTheScreen) {
  DisplayMode display = QueryDisplayMode();
  ASSERT_GT(display.width, 0);
  EXPECT_EQ(DisplayBitsPerPixel(), display.bitsPerPixel);

  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 900, 300, 64, 64));
  std::string mismatch;
  SearchRegion region;
  bool shown = lumo_test::WaitUntil([&] {
    region = SearchRegion{0, 0, 0, 0};
    Shot shot = Capture(nullptr, region, kClient, kRender);
    if (!shot.ok || shot.pixels.width != display.width || shot.pixels.height != display.height) {
      mismatch = "capture failed or is not the display's size";
      return false;
    }
    PixelBuffer window;
    window.width = window.height = 64;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) window.pixels.push_back(shot.pixels.at(900 + x, 300 + y));
    mismatch = PatternMismatch(window, 0, 0, 64, 64);
    return mismatch.empty();
  });
  EXPECT_TRUE(shown) << mismatch;
  EXPECT_EQ(region.width, display.width);
  EXPECT_EQ(region.height, display.height);
}

TEST(CaptureWindow, RegionsReachingOutsideTheWindowNeverReadOutside) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 300, 400, 100, 60));
  SearchRegion partly{80, 50, 40, 30};
  Shot shot = Capture(target.hwnd(), partly, kClient, kRender);
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(shot.pixels.width, 40);
  ASSERT_EQ(shot.pixels.height, 30);
  EXPECT_EQ(PatternMismatch(shot.pixels, 80, 50, 20, 10), "");

  SearchRegion beyond{500, 500, 10, 10};
  shot = Capture(target.hwnd(), beyond, kClient, kRender);
  EXPECT_TRUE(shot.ok);
  EXPECT_EQ(shot.pixels.width, 10);

  // No caller passes a negative size; it must not fault either way.
  SearchRegion negative{1, 1, -20, 30};
  CapturedImage capture = CaptureWindow(target.hwnd(), negative, kClient, kRender);
  PixelBuffer ignored;
  if (capture) capture.Read(ignored);
}

TEST(CaptureWindow, DestroyedWindowGivesNoCapture) {
  HWND gone;
  {
    PatternWindow target;
    ASSERT_TRUE(target.Start(kNoBorder, 10, 10, 50, 50));
    gone = target.hwnd();
  }
  ASSERT_FALSE(IsWindow(gone));
  SearchRegion region{1, 1, 50, 50};
  CapturedImage capture = CaptureWindow(gone, region, kClient, kRender);
  EXPECT_FALSE(capture);
  EXPECT_FALSE(capture.Free());
}

// A window whose thread stops answering would hold the render request, and
// the step thread that asked, for as long as it hangs: the capture gives up
// after a short wait and gives nothing; once the window answers again it is
// captured as before.
TEST(CaptureWindow, AHungWindowGivesNoCaptureInsteadOfWaiting) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 10, 10, 60, 40));
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PostMessageW(target.hwnd(), kHangMessage, reinterpret_cast<WPARAM>(release), 0));
  Sleep(50);  // lets the window's thread take the message and stop

  const DWORD start = GetTickCount();
  for (int i = 0; i < 3; ++i) {
    SearchRegion region{1, 1, 60, 40};
    CapturedImage capture = CaptureWindow(target.hwnd(), region, kClient, kRender);
    EXPECT_FALSE(capture) << "capture " << i;
    PixelBuffer buffer;
    EXPECT_EQ(CaptureInto(target.hwnd(), region, kClient, kRender, buffer), CaptureOutcome::kNone)
        << "capture " << i;
  }
  // The hang lasts a minute; six captures must not wait anywhere near it.
  EXPECT_LT(GetTickCount() - start, 10000u);

  SetEvent(release);
  CapturedImage capture;
  EXPECT_TRUE(lumo_test::WaitUntil([&] {
    SearchRegion region{0, 0, 0, 0};
    capture = CaptureWindow(target.hwnd(), region, kClient, kRender);
    return bool(capture);
  }));
  PixelBuffer buffer;
  ASSERT_TRUE(capture.Read(buffer));
  EXPECT_EQ(buffer.at(5, 5), PatternWord(5, 5));
  capture.Free();
  CloseHandle(release);
}

TEST(CapturedImage, AnEmptyOneFreesNothingAndACapturesBitmapGoesWithIt) {
  CapturedImage none;
  EXPECT_FALSE(none.Free());
  EXPECT_FALSE(none);

  SearchRegion region{0, 0, 40, 30};
  CapturedImage capture = CaptureWindow(nullptr, region, kClient, kRender);
  ASSERT_TRUE(capture);
  HGDIOBJ bitmap = capture.Bitmap();
  ASSERT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
  EXPECT_TRUE(capture.Free());
  EXPECT_FALSE(capture);
  // Neither the context nor its bitmap survives.
  EXPECT_EQ(GetObjectType(bitmap), 0u);

  // Moved, the image has one owner: it goes with the one it was moved to.
  CapturedImage first = CaptureWindow(nullptr, region, kClient, kRender);
  ASSERT_TRUE(first);
  bitmap = first.Bitmap();
  {
    CapturedImage second = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
  }
  EXPECT_EQ(GetObjectType(bitmap), 0u);
}

// A process has some 65,000 GDI handles under Wine (10,000 on Windows): a
// capture that left even one object behind would run out before the end of
// the loop. The cut-out path makes the most objects per capture (two contexts,
// two bitmaps); the whole-window path returns its only ones, checked below.
TEST(CaptureWindow, ManyCapturesLeaveNoObjectBehind) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 600, 40, 16, 16));
  // On a loaded machine the window's thread may now and then not answer
  // within the capture's wait, and the capture gives nothing; asked again,
  // it answers. What is counted here is the objects left behind.
  constexpr int kAttempts = 20;
  int refused = 0;
  for (int i = 0; i < 66000; ++i) {
    CapturedImage capture;
    for (int attempt = 0; attempt < kAttempts && !capture; ++attempt) {
      SearchRegion region{1, 1, 8, 8};
      capture = CaptureWindow(target.hwnd(), region, kClient, kRender);
      if (!capture) ++refused;
    }
    ASSERT_TRUE(capture) << "capture " << i << " refused " << kAttempts << " times";
    ASSERT_TRUE(capture.Free()) << "capture " << i;
  }
  if (refused > 0) std::printf("%d captures refused while the window was slow to answer\n", refused);
  SearchRegion region{0, 0, 0, 0};
  Shot shot = Capture(target.hwnd(), region, kClient, kRender);
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(PatternMismatch(shot.pixels, 0, 0, 16, 16), "");

  CapturedImage capture = CaptureWindow(target.hwnd(), region, kWhole, kRender);
  ASSERT_TRUE(capture);
  HGDIOBJ bitmap = capture.Bitmap();
  capture.Free();
  EXPECT_EQ(GetObjectType(bitmap), 0u);
}

// Several step threads capture at once; each gets its own correct image.
TEST(CaptureWindow, ConcurrentCapturesEachGetTheWholeImage) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 640, 200, 120, 80));
  struct Worker {
    HWND window;
    int failures = 0;
    static DWORD WINAPI Run(void* param) {
      auto* w = static_cast<Worker*>(param);
      for (int i = 0; i < 40; ++i) {
        SearchRegion region{1, 1, 120, 80};
        Shot shot = Capture(w->window, region, kClient, kRender);
        if (!shot.ok || shot.pixels.width != 120 || !PatternMismatch(shot.pixels, 0, 0, 120, 80).empty())
          ++w->failures;
      }
      return 0;
    }
  };
  std::vector<Worker> workers(4, Worker{target.hwnd()});
  std::vector<HANDLE> threads;
  for (auto& w : workers) threads.push_back(CreateThread(nullptr, 0, Worker::Run, &w, 0, nullptr));
  ASSERT_EQ(WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, 120000),
            WAIT_OBJECT_0);
  for (HANDLE t : threads) CloseHandle(t);
  for (const auto& w : workers) EXPECT_EQ(w.failures, 0);
}

// ---- CaptureInto --------------------------------------------------------------

// CaptureInto into `buffer` as it is; ok when the buffer was read into.
// A view's words, row after row, as a buffer of its own would hold them.
std::vector<uint32_t> ViewWords(const PixelView& view) {
  std::vector<uint32_t> words;
  if (!view.consistent()) return words;
  for (int32_t row = 0; row < view.height; ++row)
    for (int32_t column = 0; column < view.width; ++column) words.push_back(view.at(column, row));
  return words;
}

Shot Into(HWND window, SearchRegion& region, CaptureArea area, CaptureRender render,
          PixelBuffer& buffer) {
  Shot shot;
  shot.ok = CaptureInto(window, region, area, render, buffer) == CaptureOutcome::kRead;
  shot.pixels = buffer;
  return shot;
}

// A window on the calling thread that paints nothing at all, not even for
// the render request: its capture is whatever the capture's image held.
class BlankWindow {
 public:
  BlankWindow(int x, int y, int width, int height) {
    static ATOM atom = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"LumoBlankWindow";
      return RegisterClassW(&wc);
    }();
    window_ = atom ? CreateWindowExW(0, L"LumoBlankWindow", L"blank", WS_POPUP | WS_VISIBLE, x,
                                     y, width, height, nullptr, nullptr, nullptr, nullptr)
                   : nullptr;
  }
  ~BlankWindow() {
    if (window_) DestroyWindow(window_);
  }
  BlankWindow(const BlankWindow&) = delete;
  BlankWindow& operator=(const BlankWindow&) = delete;
  HWND hwnd() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
      }
      case WM_PRINT:
      case WM_PRINTCLIENT:
        return 0;
      case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcW(window, message, wp, lp);
  }
  HWND window_ = nullptr;
};

// Whatever a window, region and area, CaptureInto gives the words and the
// rewritten region of CaptureWindow and Read, into a buffer that held a
// larger image of something else.
TEST(CaptureInto, GivesWhatCaptureWindowAndReadGive) {
  PatternWindow plain, framed;
  ASSERT_TRUE(plain.Start(kNoBorder, 40, 300, 320, 180));
  ASSERT_TRUE(framed.Start(kBorders, 420, 300, 320, 180));
  WindowGeometry outer, client;
  Rectangles(framed.hwnd(), outer, client);

  struct Case {
    const char* name;
    HWND window;
    SearchRegion region;
    CaptureArea area;
  };
  const Case cases[] = {
      {"routine region as large as the window", plain.hwnd(), {1, 1, 320, 180}, kClient},
      {"cut from a window without borders", plain.hwnd(), {10, 20, 100, 50}, kClient},
      {"cut from the client area inside a frame", framed.hwnd(), {1, 1, 320, 180}, kClient},
      {"as wide as the frame: the whole image", framed.hwnd(), {1, 1, outer.width, 100}, kClient},
      {"empty region, whole window", framed.hwnd(), {0, 0, 0, 0}, kWhole},
      {"empty region, client area", framed.hwnd(), {7, 9, 0, 0}, kClient},
      {"region with a size ignores the whole-window area", framed.hwnd(), {5, 6, 40, 30}, kWhole},
      {"partly outside the window", plain.hwnd(), {280, 150, 80, 60}, kClient},
      {"wholly outside the window", plain.hwnd(), {500, 500, 10, 10}, kClient},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchRegion reference = c.region;
    const Shot expected = Capture(c.window, reference, c.area, kRender);
    ASSERT_TRUE(expected.ok);
    PixelBuffer buffer;
    buffer.width = 400;
    buffer.height = 300;
    buffer.pixels.assign(400u * 300u, 0x00F8F8F8);
    SearchRegion region = c.region;
    const Shot shot = Into(c.window, region, c.area, kRender, buffer);
    ASSERT_TRUE(shot.ok);
    EXPECT_EQ(region.x, reference.x);
    EXPECT_EQ(region.y, reference.y);
    EXPECT_EQ(region.width, reference.width);
    EXPECT_EQ(region.height, reference.height);
    EXPECT_EQ(shot.pixels.width, expected.pixels.width);
    EXPECT_EQ(shot.pixels.height, expected.pixels.height);
    EXPECT_TRUE(shot.pixels.pixels == expected.pixels.pixels);

    // The search's capture: the same words, in place or copied.
    CaptureView view;
    region = c.region;
    ASSERT_EQ(CaptureForSearch(c.window, region, c.area, kRender, view), CaptureOutcome::kRead);
    EXPECT_EQ(region.x, reference.x);
    EXPECT_EQ(region.y, reference.y);
    EXPECT_EQ(region.width, reference.width);
    EXPECT_EQ(region.height, reference.height);
    EXPECT_EQ(ViewWords(view.View()), expected.pixels.pixels);
    EXPECT_EQ(view.View().width, expected.pixels.width);
  }
}

// A capture lent in place holds the kept image until it is released: a
// capture meanwhile (of another size, as a step thread's may be) gets an
// image of its own and its own words, and the lent view keeps its frame.
TEST(CaptureForSearch, ALentImageIsNobodyElsesUntilItIsReleased) {
  PatternWindow target, other;
  ASSERT_TRUE(target.Start(kNoBorder, 40, 520, 200, 120));
  ASSERT_TRUE(other.Start(kNoBorder, 300, 520, 150, 90));
  CaptureView held;
  SearchRegion region{10, 20, 100, 50};
  ASSERT_EQ(CaptureForSearch(target.hwnd(), region, kClient, kRender, held),
            CaptureOutcome::kRead);
  PixelBuffer heldWords;
  heldWords.width = 100;
  heldWords.height = 50;
  heldWords.pixels = ViewWords(held.View());
  ASSERT_EQ(PatternMismatch(heldWords, 10, 20, 100, 50), "");
  EXPECT_GT(held.View().stride, 100) << "not read in place";
  EXPECT_EQ(KeptCaptureImage().bitmap, nullptr) << "the lent image is still kept for others";

  for (int i = 0; i < 3; ++i) {
    CaptureView meanwhile;
    SearchRegion whole{0, 0, 0, 0};
    ASSERT_EQ(CaptureForSearch(other.hwnd(), whole, kClient, kRender, meanwhile),
              CaptureOutcome::kRead);
    PixelBuffer words;
    words.width = 150;
    words.height = 90;
    words.pixels = ViewWords(meanwhile.View());
    EXPECT_EQ(PatternMismatch(words, 0, 0, 150, 90), "");
  }
  EXPECT_EQ(ViewWords(held.View()), heldWords.pixels) << "the lent frame changed";
  const KeptImageInfo kept = KeptCaptureImage();
  EXPECT_EQ(kept.width, 150) << "the second image was not kept";
  held.Release();
  EXPECT_FALSE(held.View().consistent());
  EXPECT_EQ(KeptCaptureImage().bitmap, kept.bitmap) << "two images are kept";
  EXPECT_EQ(GetObjectType(kept.bitmap), DWORD(OBJ_BITMAP));

  // A capture that gives nothing leaves the view empty.
  SearchRegion gone{1, 1, 50, 50};
  EXPECT_EQ(CaptureForSearch(reinterpret_cast<HWND>(0x7FFF0), gone, kClient, kRender, held),
            CaptureOutcome::kNone);
  EXPECT_FALSE(held.View().consistent());
}

// The kept image and a kept buffer carry nothing of an earlier frame: a
// window that paints nothing reads black, as in a capture of its own, after
// a window of the same size painted its pattern into the same image, and a
// smaller capture into a buffer that held a larger one reads only itself,
// in the storage it already had.
TEST(CaptureInto, NothingOfAnEarlierFrameShowsThrough) {
  PatternWindow painted;
  ASSERT_TRUE(painted.Start(kNoBorder, 40, 520, 200, 120));
  BlankWindow blank(300, 520, 200, 120);
  ASSERT_NE(blank.hwnd(), nullptr);

  PixelBuffer buffer;
  SearchRegion whole{0, 0, 0, 0};
  Shot shot = Into(painted.hwnd(), whole, kClient, kRender, buffer);
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(PatternMismatch(shot.pixels, 0, 0, 200, 120), "");
  const uint32_t* storage = buffer.pixels.data();

  SearchRegion part{150, 100, 60, 30};  // partly outside
  SearchRegion reference = part;
  const Shot expected = Capture(blank.hwnd(), reference, kClient, kRender);
  ASSERT_TRUE(expected.ok);
  shot = Into(blank.hwnd(), part, kClient, kRender, buffer);
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(shot.pixels.width, 60);
  ASSERT_EQ(shot.pixels.height, 30);
  ASSERT_EQ(buffer.pixels.size(), 60u * 30u);
  EXPECT_TRUE(shot.pixels.pixels == expected.pixels.pixels);
  EXPECT_EQ(std::count(shot.pixels.pixels.begin(), shot.pixels.pixels.end(), 0u), 60 * 30);
  EXPECT_EQ(buffer.pixels.data(), storage) << "the buffer's storage was not reused";

  // A capture that gives nothing leaves the buffer empty, not its last image.
  SearchRegion gone{1, 1, 50, 50};
  EXPECT_EQ(CaptureInto(reinterpret_cast<HWND>(0x7FFF0), gone, kClient, kRender, buffer),
            CaptureOutcome::kNone);
  EXPECT_TRUE(buffer.empty());
}

// One image is kept while the window's size holds, and made anew at the new
// size when it changes; the old one is freed.
TEST(CaptureInto, KeepsOneImageWhileTheWindowSizeHolds) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 700, 40, 200, 120));
  PixelBuffer buffer;
  SearchRegion region{1, 1, 0, 0};
  ASSERT_TRUE(Into(target.hwnd(), region, kClient, kRender, buffer).ok);
  const KeptImageInfo first = KeptCaptureImage();
  EXPECT_EQ(first.width, 200);
  EXPECT_EQ(first.height, 120);
  EXPECT_EQ(first.bitsPerPixel, DisplayBitsPerPixel());
  ASSERT_EQ(GetObjectType(first.bitmap), DWORD(OBJ_BITMAP));

  region = SearchRegion{10, 10, 50, 40};
  ASSERT_TRUE(Into(target.hwnd(), region, kClient, kRender, buffer).ok);
  EXPECT_EQ(KeptCaptureImage().bitmap, first.bitmap) << "the same size made a new image";

  ASSERT_TRUE(SetWindowPos(target.hwnd(), nullptr, 0, 0, 260, 150,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  region = SearchRegion{0, 0, 0, 0};
  const Shot shot = Into(target.hwnd(), region, kClient, kRender, buffer);
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(shot.pixels.width, 260);
  ASSERT_EQ(shot.pixels.height, 150);
  EXPECT_EQ(PatternMismatch(shot.pixels, 0, 0, 260, 150), "");
  const KeptImageInfo resized = KeptCaptureImage();
  EXPECT_EQ(resized.width, 260);
  EXPECT_EQ(resized.height, 150);
  EXPECT_EQ(GetObjectType(first.bitmap), 0u) << "the image of the old size was not freed";
}

// Step threads capture two windows of different sizes at once, so the kept
// image changes size under them (or is lent to a search meanwhile): each
// capture still reads its own window.
TEST(CaptureInto, ConcurrentCapturesOfTwoSizesEachReadTheirOwnWindow) {
  PatternWindow small, large;
  ASSERT_TRUE(small.Start(kNoBorder, 640, 200, 120, 80));
  ASSERT_TRUE(large.Start(kNoBorder, 640, 320, 180, 110));
  struct Worker {
    HWND window;
    int width, height;
    bool inPlace;
    int failures = 0;
    static DWORD WINAPI Run(void* param) {
      auto* w = static_cast<Worker*>(param);
      PixelBuffer buffer;
      CaptureView view;
      for (int i = 0; i < 60; ++i) {
        SearchRegion region = i % 2 ? SearchRegion{1, 1, w->width, w->height}
                                    : SearchRegion{5, 4, w->width / 2, w->height / 2};
        Shot shot;
        if (w->inPlace) {
          shot.ok = CaptureForSearch(w->window, region, kClient, kRender, view) ==
                    CaptureOutcome::kRead;
          shot.pixels.width = view.View().width;
          shot.pixels.height = view.View().height;
          shot.pixels.pixels = ViewWords(view.View());
        } else {
          shot = Into(w->window, region, kClient, kRender, buffer);
        }
        const int dx = i % 2 ? 0 : 5, dy = i % 2 ? 0 : 4;
        if (!shot.ok || shot.pixels.width != region.width ||
            !PatternMismatch(shot.pixels, dx, dy, region.width, region.height).empty())
          ++w->failures;
      }
      return 0;
    }
  };
  std::vector<Worker> workers = {{small.hwnd(), 120, 80, false}, {large.hwnd(), 180, 110, false},
                                 {small.hwnd(), 120, 80, true}, {large.hwnd(), 180, 110, true}};
  std::vector<HANDLE> threads;
  for (auto& w : workers) threads.push_back(CreateThread(nullptr, 0, Worker::Run, &w, 0, nullptr));
  ASSERT_EQ(WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, 120000),
            WAIT_OBJECT_0);
  for (HANDLE t : threads) CloseHandle(t);
  for (const auto& w : workers) EXPECT_EQ(w.failures, 0);
}

// ---- ReadPixels -------------------------------------------------------------

struct Bitmap {
  explicit Bitmap(HBITMAP h) : handle(h) {}
  ~Bitmap() {
    if (handle) DeleteObject(handle);
  }
  HBITMAP handle;
};

TEST(ReadPixels, SixteenBitWordsBecomeFiveBitsPerChannel) {
  const uint16_t bits[] = {0xF800, 0xFFFF, 0x07E0, 0x001F, 0x0821, 0x0000};
  const uint32_t expected[] = {0xF80000, 0xF8F8F8, 0x00F800, 0x0000F8, 0x080008, 0x000000};
  Bitmap bitmap(CreateBitmap(3, 2, 1, 16, bits));
  ASSERT_NE(bitmap.handle, nullptr);
  PixelBuffer buffer;
  ASSERT_TRUE(ReadPixels(bitmap.handle, buffer));
  ASSERT_EQ(buffer.width, 3);
  ASSERT_EQ(buffer.height, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buffer.pixels[size_t(i)], expected[i]) << "pixel " << i;
}

TEST(ReadPixels, TwentyFourBitRowsAreReadWithTheirPadding) {
  // Three pixels of three bytes: 9 bytes, padded to 10 per row.
  const uint8_t bits[] = {0x01, 0x02, 0x03, 0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xEE,
                          0x08, 0x10, 0x18, 0x80, 0x90, 0xA0, 0x00, 0x00, 0xFF, 0xEE};
  const uint32_t expected[] = {0x000000, 0x302010, 0xF8F8F8, 0x181008, 0xA09080, 0xF80000};
  Bitmap bitmap(CreateBitmap(3, 2, 1, 24, bits));
  ASSERT_NE(bitmap.handle, nullptr);
  BITMAP info;
  ASSERT_TRUE(GetObjectA(bitmap.handle, sizeof info, &info));
  ASSERT_EQ(info.bmBitsPixel, 24);
  ASSERT_EQ(info.bmWidthBytes, 10);
  PixelBuffer buffer;
  ASSERT_TRUE(ReadPixels(bitmap.handle, buffer));
  ASSERT_EQ(buffer.pixels.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buffer.pixels[size_t(i)], expected[i]) << "pixel " << i;
}

TEST(ReadPixels, ThirtyTwoBitWordsAreMaskedAndContextsReadTheirBitmap) {
  const uint32_t bits[] = {0xFF123456, 0x07070707, 0x00F8F8F8, 0x80FFFFFF};
  Bitmap bitmap(CreateBitmap(2, 2, 1, 32, bits));
  ASSERT_NE(bitmap.handle, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap.handle);
  PixelBuffer buffer;
  bool read = ReadPixels(dc, buffer);
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_TRUE(read);
  EXPECT_EQ(buffer.pixels, (std::vector<uint32_t>{0x103050, 0x000000, 0xF8F8F8, 0xF8F8F8}));
}

// GDI's own reading of a capture's image: copied into a top-down
// 32-bit DIB section and masked.
std::vector<uint32_t> GdiReading(const CapturedImage& capture, int width, int height) {
  std::vector<uint32_t> words;
  capture.ReadThroughSection(width, height, words);
  for (uint32_t& word : words) word &= kPixelMask;
  return words;
}

// A buffer that already holds as many words as the image is read into in
// place; whatever the buffer held before, the words are GDI's own reading of
// the capture and the shape is the capture's.
TEST(ReadPixels, CaptureWordsMatchGdiWhateverTheBufferHeld) {
  PatternWindow target;
  ASSERT_TRUE(target.Start(kNoBorder, 60, 80, 200, 120));
  SearchRegion region{0, 0, 0, 0};
  CapturedImage capture = CaptureWindow(target.hwnd(), region, kClient, kRender);
  ASSERT_TRUE(capture);
  const std::vector<uint32_t> reference = GdiReading(capture, 200, 120);
  ASSERT_EQ(reference.size(), 200u * 120u);

  struct Case {
    const char* name;
    int32_t width, height;
    uint32_t fill;
    bool inPlace;
  };
  const Case cases[] = {
      {"new buffer", 0, 0, 0, false},
      {"kept buffer of the same size", 200, 120, 0xDEADBEEF, true},
      {"same word count, other shape", 120, 200, 0xFFFFFFFF, true},
      {"smaller buffer", 3, 2, 0x123456, false},
      {"larger buffer", 400, 300, 0x654321, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBuffer buffer;
    buffer.width = c.width;
    buffer.height = c.height;
    buffer.pixels.assign(size_t(c.width) * size_t(c.height), c.fill);
    const uint32_t* storage = buffer.pixels.data();
    ASSERT_TRUE(capture.Read(buffer));
    EXPECT_EQ(buffer.width, 200);
    EXPECT_EQ(buffer.height, 120);
    EXPECT_TRUE(buffer.pixels == reference);
    if (c.inPlace) {
      EXPECT_EQ(buffer.pixels.data(), storage) << "the kept storage was not reused";
    }
  }
  EXPECT_TRUE(capture.Free());
}

TEST(ReadPixels, OtherDepthsAndHandlesLeaveTheBufferAlone) {
  const uint8_t mono[] = {0xA0, 0x00};
  Bitmap monochrome(CreateBitmap(3, 1, 1, 1, mono));
  ASSERT_NE(monochrome.handle, nullptr);
  HBRUSH brush = CreateSolidBrush(0);
  PixelBuffer buffer;
  buffer.width = buffer.height = 1;
  buffer.pixels = {0x123456};
  EXPECT_FALSE(ReadPixels(monochrome.handle, buffer));
  EXPECT_FALSE(ReadPixels(brush, buffer));
  EXPECT_FALSE(ReadPixels(nullptr, buffer));
  DeleteObject(brush);
  EXPECT_EQ(buffer.width, 1);
  EXPECT_EQ(buffer.pixels, std::vector<uint32_t>{0x123456});
}

// ---- geometry -----------------------------------------------------------------

TEST(WindowGeometry, ModesConvertToParentOrTopAncestorOrKeepScreen) {
  HWND top = CreateWindowExW(0, L"STATIC", L"top", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 20, 200, 150, top,
                               nullptr, nullptr, nullptr);
  HWND grandchild = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 6,
                                    50, 40, child, nullptr, nullptr, nullptr);
  ASSERT_NE(grandchild, nullptr);

  struct Case {
    uint32_t mode;
    WindowGeometry expected;
  };
  const Case cases[] = {
      {0, {5, 6, 50, 40}},                                 // relative to the parent
      {kGeometryTopAncestor, {15, 26, 50, 40}},            // relative to the top window
      {kGeometryKeepScreen, {115, 126, 50, 40}},           // screen
      {kGeometryClient, {6, 7, 48, 38}},                   // client rectangle, parent-relative
      {kGeometryClient | kGeometryKeepScreen, {116, 127, 48, 38}},
  };
  for (const Case& c : cases) {
    WindowGeometry g;
    EXPECT_TRUE(QueryWindowGeometry(grandchild, g, c.mode));
    EXPECT_EQ(g.x, c.expected.x) << "mode " << c.mode;
    EXPECT_EQ(g.y, c.expected.y) << "mode " << c.mode;
    EXPECT_EQ(g.width, c.expected.width) << "mode " << c.mode;
    EXPECT_EQ(g.height, c.expected.height) << "mode " << c.mode;
  }
  WindowGeometry topRect;
  EXPECT_TRUE(QueryWindowGeometry(top, topRect, 0));  // no parent: screen coordinates
  EXPECT_EQ(topRect.x, 100);

  EXPECT_EQ(AncestorWindow(grandchild, 1), child);
  EXPECT_EQ(AncestorWindow(grandchild, 0), child);
  EXPECT_EQ(AncestorWindow(grandchild, 2), top);
  EXPECT_EQ(AncestorWindow(grandchild, 3), nullptr);
  EXPECT_EQ(AncestorWindow(grandchild, -1), top);
  EXPECT_EQ(AncestorWindow(top, -1), top);

  EXPECT_FALSE(IsWindowMinimised(top));
  ShowWindow(top, SW_MINIMIZE);
  EXPECT_TRUE(IsWindowMinimised(top));
  WindowGeometry minimised{1, 2, 3, 4};
  EXPECT_FALSE(QueryWindowGeometry(top, minimised, 0));
  EXPECT_EQ(minimised.x, 0);
  EXPECT_EQ(minimised.width, 0);
  EXPECT_EQ(minimised.height, 0);
  // A minimised window's empty-region capture has nothing readable.
  SearchRegion region{0, 0, 0, 0};
  CapturedImage capture = CaptureWindow(top, region, kClient, kRender);
  PixelBuffer buffer;
  EXPECT_FALSE(capture && capture.Read(buffer));
  capture.Free();
  DestroyWindow(top);
}

}  // namespace
