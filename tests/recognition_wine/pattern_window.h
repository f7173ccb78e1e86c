// Test windows for capture tests: a window on a thread of its own that paints
// a known pattern for WM_PAINT and for the render request (WM_PRINTCLIENT).
#pragma once

#include <windows.h>

#include <cstdint>

namespace recognition_test {

// The pattern's pixel word (0x00RRGGBB, five bits per channel) at client
// pixel (x, y): unique within 128 x 256 pixels.
uint32_t PatternWord(int x, int y);

// The colour of the window frame in the window's rendered image.
constexpr uint32_t kFrameWord = 0xF800F8;

// Posted to a pattern window with an event handle as wParam: the window's
// thread stops handling messages until the event is set (a hung game).
constexpr UINT kHangMessage = WM_APP + 7;

class PatternWindow {
 public:
  PatternWindow() = default;
  ~PatternWindow() { Stop(); }
  PatternWindow(const PatternWindow&) = delete;
  PatternWindow& operator=(const PatternWindow&) = delete;

  // Creates a visible top-level window with `style` whose client area is
  // clientWidth x clientHeight at screen position (x, y) of the window.
  bool Start(DWORD style, int x, int y, int clientWidth, int clientHeight);
  void Stop();
  HWND hwnd() const { return window_; }

 private:
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace recognition_test
