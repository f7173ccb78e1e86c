#include "tests/recognition_wine/pattern_window.h"

#include <vector>

#include "tests/support/bitmap_words.h"

namespace recognition_test {

namespace {

struct StartRequest {
  DWORD style;
  int x, y, width, height;
  HANDLE ready;
  HWND window;
};

void PaintPattern(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  std::vector<uint32_t> words(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) words[size_t(y) * size_t(w) + size_t(x)] = PatternWord(x, y);
  BITMAPINFO info = lumo_test::TopDown32BitInfo(w, h);
  SetDIBitsToDevice(dc, 0, 0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), words.data(), &info,
                    DIB_RGB_COLORS);
}

LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case kHangMessage:
      WaitForSingleObject(reinterpret_cast<HANDLE>(wp), 60000);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      PaintPattern(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintPattern(window, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_PRINT: {
      // Wine's default WM_PRINT paints the client area at the image's
      // origin even when it draws the frame too; Windows places it at its
      // offset inside the window. Do what Windows does: a frame of kFrameWord
      // and the pattern at the client area's place.
      HDC dc = reinterpret_cast<HDC>(wp);
      POINT offset = {0, 0};
      if (lp & PRF_NONCLIENT) {
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        HBRUSH frame = CreateSolidBrush(RGB(kFrameWord >> 16, (kFrameWord >> 8) & 0xFF, kFrameWord & 0xFF));
        RECT all = {0, 0, outer.right - outer.left, outer.bottom - outer.top};
        FillRect(dc, &all, frame);
        DeleteObject(frame);
        offset = POINT{client.left - outer.left, client.top - outer.top};
      }
      POINT old;
      SetViewportOrgEx(dc, offset.x, offset.y, &old);
      if (lp & PRF_CLIENT) PaintPattern(window, dc);
      SetViewportOrgEx(dc, old.x, old.y, nullptr);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wp, lp);
}

DWORD WINAPI WindowThread(void* param) {
  auto* request = static_cast<StartRequest*>(param);
  static ATOM atom = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PatternProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumoPatternWindow";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClassW(&wc);
  }();
  RECT r = {0, 0, request->width, request->height};
  AdjustWindowRectEx(&r, request->style, FALSE, 0);
  HWND window = atom ? CreateWindowExW(0, L"LumoPatternWindow", L"pattern", request->style,
                                       request->x, request->y, r.right - r.left,
                                       r.bottom - r.top, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr)
                     : nullptr;
  if (window) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
  }
  request->window = window;
  SetEvent(request->ready);
  if (!window) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

uint32_t PatternWord(int x, int y) {
  uint32_t r = uint32_t(x % 32) << 3;
  uint32_t g = uint32_t(y % 32) << 3;
  uint32_t b = uint32_t((x / 32) % 4 + 4 * ((y / 32) % 8)) << 3;
  return (r << 16) | (g << 8) | b;
}

bool PatternWindow::Start(DWORD style, int x, int y, int clientWidth, int clientHeight) {
  Stop();
  StartRequest request = {style, x, y, clientWidth, clientHeight,
                          CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr};
  thread_ = CreateThread(nullptr, 0, WindowThread, &request, 0, nullptr);
  if (thread_) WaitForSingleObject(request.ready, 20000);
  CloseHandle(request.ready);
  window_ = request.window;
  return window_ != nullptr;
}

void PatternWindow::Stop() {
  if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
  if (thread_) {
    WaitForSingleObject(thread_, 20000);
    CloseHandle(thread_);
  }
  thread_ = nullptr;
  window_ = nullptr;
}

}  // namespace recognition_test
