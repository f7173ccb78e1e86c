// Measures one capture of a 1000 x 600 window the way the searches take it:
// CaptureWindow (render request) + ReadPixels + FreeCapture. The window runs
// on a thread of its own and paints a prepared image, so its own painting
// costs one BitBlt. Prints the median and quartiles of each variant.
//
//   wine_capture_bench.exe [iterations]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "recognition/capture_win32.h"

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

HBITMAP MakeImage() {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* words = static_cast<uint32_t*>(bits);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) words[y * kWidth + x] = uint32_t(x * 2654435761u ^ y * 40503u);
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

void Run(const char* name, HWND window, SearchRegion initial, int wholeWindow, int iterations) {
  std::vector<double> capture, read, freeing, total;
  for (int i = -10; i < iterations; ++i) {  // the first ten warm up
    SearchRegion region = initial;
    PixelBuffer buffer;
    double t0 = Now();
    HDC dc = CaptureWindow(window, region, wholeWindow, 1);
    double t1 = Now();
    bool ok = dc && ReadPixels(dc, buffer);
    double t2 = Now();
    FreeCapture(dc);
    double t3 = Now();
    if (!ok || buffer.pixels.size() < size_t(initial.width > 0 ? 900 * 500 : kWidth * kHeight)) {
      std::printf("%s: capture failed\n", name);
      return;
    }
    if (i < 0) continue;
    capture.push_back(t1 - t0);
    read.push_back(t2 - t1);
    freeing.push_back(t3 - t2);
    total.push_back(t3 - t0);
  }
  Stats c = Summarise(capture), r = Summarise(read), f = Summarise(freeing), t = Summarise(total);
  std::printf("%-34s total median %.3f ms (q1 %.3f, q3 %.3f) | CaptureWindow %.3f  ReadPixels %.3f  "
              "FreeCapture %.3f\n",
              name, t.median, t.q1, t.q3, c.median, r.median, f.median);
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
  Run("region (1, 1, 1000, 600)", start.window, SearchRegion{1, 1, kWidth, kHeight}, 0, iterations);
  Run("region (1, 1, 900, 500), cut out", start.window, SearchRegion{1, 1, 900, 500}, 0, iterations);
  Run("region (0, 0, 0, 0), whole window", start.window, SearchRegion{0, 0, 0, 0}, 1, iterations);
  PostMessageW(start.window, WM_CLOSE, 0, 0);
  WaitForSingleObject(thread, 20000);
  return 0;
}
