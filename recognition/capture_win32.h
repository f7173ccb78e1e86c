// Window capture: copies a window's image (or the screen's) into an
// off-screen memory device context and turns such a context's bitmap into a
// PixelBuffer.
//
// Calling order: CaptureWindow -> ReadPixels -> FreeCapture. The context that
// CaptureWindow returns belongs to the caller until FreeCapture.
#pragma once

#include <windows.h>

#include <cstdint>

#include "recognition/pixel_buffer.h"

namespace lumo {

// The one lock of the capture code: held only around the window's render
// request and the GdiFlush that follows it.
CRITICAL_SECTION& CaptureLock();

// A window's rectangle: x, y, width, height.
struct WindowGeometry {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Mode bits of QueryWindowGeometry.
constexpr uint32_t kGeometryKeepScreen = 1;   // keep screen coordinates
constexpr uint32_t kGeometryTopAncestor = 2;  // convert relative to the top-most ancestor
constexpr uint32_t kGeometryClient = 4;       // the client rectangle, not the window rectangle

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
};

// Copies `region` of `window` (0 = the screen) into a new memory device
// context. wholeWindow: 0 = client area, 1 = whole window area. renderFirst: 1
// = ask the window to paint itself first (works while it is covered). An
// empty region (width or height 0) is rewritten to the window's size at (0, 0).
// Returns 0 when no image could be taken.
HDC CaptureWindow(HWND window, SearchRegion& region, int wholeWindow, int renderFirst);

// Copies `region` of the memory device context `dc` into a new one; 0 when dc
// is not a memory device context.
HDC CopyDeviceRegion(HDC dc, const SearchRegion& region);

// Reads the bitmap selected into a memory device context, or a bitmap handle,
// into `buffer` (0x00RRGGBB masked with 0xF8F8F8). 32-, 24- and 16-bit
// bitmaps; false for anything else, leaving `buffer` as it was. A buffer that
// already holds as many words as a 32-bit image is filled in place: a caller
// that keeps its buffer between reads touches fresh memory only once.
bool ReadPixels(HGDIOBJ handle, PixelBuffer& buffer);

// Frees a capture (its bitmap and context, or a window's context) and sets
// the handle to 0. Returns nonzero when released; 0 for a handle of 0.
int FreeCapture(HDC& handle);

// The window (mode 0) or client (mode 4) rectangle, converted to the parent's
// (mode 2: the top-most ancestor's) client coordinates unless mode has bit 1.
// False, with `rect` all zeros, for a minimised window or one whose
// information cannot be read.
bool QueryWindowGeometry(HWND window, WindowGeometry& rect, uint32_t mode);

DisplayMode QueryDisplayMode();
int32_t DisplayBitsPerPixel();

// Climbs `levels` parents up (0 counts as 1; -1 = the top-most ancestor).
HWND AncestorWindow(HWND window, int levels);

bool IsWindowMinimised(HWND window);

}  // namespace lumo
