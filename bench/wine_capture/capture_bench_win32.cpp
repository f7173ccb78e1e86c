// Measures one capture of a 1000 x 600 window the way the searches take it:
// CaptureWindow (render request) + ReadPixels + freeing the capture. The window runs
// on a thread of its own and paints a prepared image, so its own painting
// costs one BitBlt. ReadPixels is timed into a new PixelBuffer (as the
// searches read) and into one kept between reads. Beside each capture the
// same run times the plain memory pass that such a read must at least make:
// every word of a 1000 x 600 buffer masked into a second buffer, kept or new.
// Prints the median and quartiles of each step and the ratios ReadPixels /
// plain pass.
//
//   wine_capture_bench.exe [iterations]
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "recognition/capture_win32.h"
#include "tests/support/bitmap_words.h"

using namespace lumo;

namespace {

constexpr int kWidth = 1000, kHeight = 600;
HBITMAP g_image = nullptr;

void Paint(HDC dc) {
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, g_image);
  BitBlt(dc, 0, 0, kWidth, kHeight, src, 0, 0, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
}

LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      Paint(BeginPaint(w, &ps));
      EndPaint(w, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

struct Start {
  HANDLE ready;
  HWND window;
};

DWORD WINAPI WindowThread(void* param) {
  auto* start = static_cast<Start*>(param);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LumoCaptureBench";
  RegisterClassW(&wc);
  start->window = CreateWindowExW(0, wc.lpszClassName, L"bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  SetEvent(start->ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// The prepared image's word at (x, y): varied in every channel and byte.
uint32_t ImageWord(int x, int y) { return uint32_t(x * 2654435761u ^ y * 40503u); }

HBITMAP MakeImage() {
  BITMAPINFO info = lumo_test::TopDown32BitInfo(kWidth, kHeight);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* words = static_cast<uint32_t*>(bits);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) words[y * kWidth + x] = ImageWord(x, y);
  return bmp;
}

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

struct Stats {
  double q1, median, q3;
};

Stats Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return Stats{v[v.size() / 4], v[v.size() / 2], v[v.size() * 3 / 4]};
}

// The plain passes over the window's image words, written as anyone would
// write them and compiled like the capture code: masking every word into a
// second buffer (allocated once, or anew each time as a new PixelBuffer is)
// and summing every word.
struct PlainPass {
  std::vector<uint32_t> source, target;
  uint64_t sink = 0;  // keeps the compiler from dropping the passes

  PlainPass() : source(size_t(kWidth) * kHeight), target(size_t(kWidth) * kHeight) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) source[size_t(y) * kWidth + x] = ImageWord(x, y);
  }
  static void MaskInto(const std::vector<uint32_t>& in, std::vector<uint32_t>& out) {
    const uint32_t* p = in.data();
    uint32_t* q = out.data();
    for (size_t i = 0, n = in.size(); i < n; ++i) q[i] = p[i] & kPixelMask;
  }
  double Mask() {
    double t0 = Now();
    MaskInto(source, target);
    double t1 = Now();
    sink += target[size_t(t0) % target.size()];
    return t1 - t0;
  }
  double MaskIntoNew() {
    double t0 = Now();
    std::vector<uint32_t> fresh(source.size());
    MaskInto(source, fresh);
    double t1 = Now();
    sink += fresh[size_t(t0) % fresh.size()];
    return t1 - t0;
  }
  double Sum() {
    double t0 = Now();
    uint64_t sum = 0;
    for (uint32_t word : source) sum += word;
    double t1 = Now();
    sink += sum;
    return t1 - t0;
  }
};

void Print(const char* step, const Stats& s) {
  std::printf("  %-34s median %7.3f ms  (q1 %7.3f, q3 %7.3f)\n", step, s.median, s.q1, s.q3);
}

// Captures `initial` 2 x `iterations` times (after ten warm-up captures),
// reading every other capture into a new PixelBuffer, as the searches do,
// and the others into one kept buffer. The plain passes run between the
// captures, so that both see the same machine state.
bool Run(const char* name, HWND window, SearchRegion initial, CaptureArea area, int iterations,
         PlainPass& plain) {
  std::vector<double> capture, readNew, readKept, freeing, total, mask, maskNew, sum;
  // A region smaller than the window is cut out from its (x, y); any other
  // gives the whole window.
  const bool cut = initial.width > 0 && initial.width < kWidth;
  const size_t expected =
      cut ? size_t(initial.width) * size_t(initial.height) : size_t(kWidth) * kHeight;
  const uint32_t probe = ImageWord(7 + (cut ? initial.x : 0), 5 + (cut ? initial.y : 0)) & kPixelMask;
  PixelBuffer kept;
  for (int i = -10; i < 2 * iterations; ++i) {
    const bool intoNew = (i & 1) == 0;
    SearchRegion region = initial;
    PixelBuffer fresh;
    PixelBuffer& buffer = intoNew ? fresh : kept;
    double t0 = Now();
    CapturedImage image = CaptureWindow(window, region, area, CaptureRender::kRenderFirst);
    double t1 = Now();
    bool ok = image && image.Read(buffer);
    double t2 = Now();
    image.Free();
    double t3 = Now();
    if (!ok || buffer.pixels.size() != expected || buffer.at(7, 5) != probe) {
      std::printf("%s: capture failed or is not the window's image\n", name);
      return false;
    }
    double maskTime = intoNew ? plain.MaskIntoNew() : plain.Mask();
    double sumTime = plain.Sum();
    if (i < 0) continue;
    capture.push_back(t1 - t0);
    freeing.push_back(t3 - t2);
    sum.push_back(sumTime);
    if (intoNew) {
      readNew.push_back(t2 - t1);
      total.push_back(t3 - t0);
      maskNew.push_back(maskTime);
    } else {
      readKept.push_back(t2 - t1);
      mask.push_back(maskTime);
    }
  }
  Stats rk = Summarise(readKept), rn = Summarise(readNew), m = Summarise(mask),
        mn = Summarise(maskNew);
  std::printf("%s\n", name);
  Print("capture, new buffer (total)", Summarise(total));
  Print("CaptureWindow", Summarise(capture));
  Print("ReadPixels, kept buffer", rk);
  Print("ReadPixels, new buffer", rn);
  Print("CapturedImage::Free", Summarise(freeing));
  Print("plain pass (mask into kept buffer)", m);
  Print("plain pass into a new buffer", mn);
  Print("plain sum", Summarise(sum));
  std::printf("  ReadPixels / plain pass, kept buffers: %.2f; new buffers: %.2f (medians)\n",
              rk.median / m.median, rn.median / mn.median);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  g_image = MakeImage();
  Start start = {CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr};
  HANDLE thread = CreateThread(nullptr, 0, WindowThread, &start, 0, nullptr);
  WaitForSingleObject(start.ready, 20000);
  if (!start.window) {
    std::printf("no window\n");
    return 1;
  }
  std::printf("1000 x 600 window, %d iterations, display %d bits per pixel\n", iterations,
              DisplayBitsPerPixel());
  PlainPass plain;
  bool ok = Run("region (1, 1, 1000, 600)", start.window, SearchRegion{1, 1, kWidth, kHeight},
                CaptureArea::kClientArea, iterations, plain) &&
            Run("region (1, 1, 900, 500), cut out", start.window, SearchRegion{1, 1, 900, 500},
                CaptureArea::kClientArea, iterations, plain) &&
            Run("region (0, 0, 0, 0), whole window", start.window, SearchRegion{0, 0, 0, 0},
                CaptureArea::kWholeWindow, iterations, plain);
  std::printf("(checksum %llu)\n", static_cast<unsigned long long>(plain.sink));
  PostMessageW(start.window, WM_CLOSE, 0, 0);
  WaitForSingleObject(thread, 20000);
  return ok ? 0 : 1;
}
