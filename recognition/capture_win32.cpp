#include "recognition/capture_win32.h"

#include <cstring>
#include <vector>

#include "platform/window_answers_win32.h"
#include "recognition/gdi_scope_win32.h"

namespace lumo {

namespace {

// Flags of the cached device context request (GetDCEx).
constexpr DWORD kCachedClientDc = DCX_CACHE;
constexpr DWORD kCachedWindowDc = DCX_CACHE | DCX_WINDOW;

class CaptureLockHolder {
 public:
  CaptureLockHolder() { InitializeCriticalSection(&section); }
  ~CaptureLockHolder() { DeleteCriticalSection(&section); }
  CRITICAL_SECTION section;
};

class CaptureLockScope {
 public:
  CaptureLockScope() { EnterCriticalSection(&CaptureLock()); }
  ~CaptureLockScope() { LeaveCriticalSection(&CaptureLock()); }
  CaptureLockScope(const CaptureLockScope&) = delete;
  CaptureLockScope& operator=(const CaptureLockScope&) = delete;
};

// Render path: the window paints its whole image into a memory context of
// the window rectangle's size; the region is cut out of it when the window is
// larger than the region in both directions. 0 when the render request fails.
HDC RenderCapture(HWND window, const SearchRegion& region, int wholeWindow,
                  const WindowGeometry& windowRect) {
  MemoryCanvas image;
  if (!image.Create(nullptr, CreateBitmap(windowRect.width, windowRect.height, 1,
                                          UINT(DisplayBitsPerPixel()), nullptr))) {
    return nullptr;
  }
  BOOL rendered;
  {
    CaptureLockScope lock;
    rendered = PrintWindow(window, image.dc(), 0);
    GdiFlush();
  }
  if (!rendered) return nullptr;
  if (wholeWindow == 1) return image.Release();

  if (windowRect.width > region.width && windowRect.height > region.height) {
    WindowGeometry client;
    QueryWindowGeometry(window, client, kGeometryClient);
    int sourceX = (client.x - windowRect.x) + region.x;
    int sourceY = (client.y - windowRect.y) + region.y;
    MemoryCanvas part;
    if (!part.Create(image.dc(), CreateCompatibleBitmap(image.dc(), region.width, region.height))) {
      return nullptr;
    }
    StretchBlt(part.dc(), 0, 0, region.width, region.height, image.dc(), sourceX, sourceY,
               region.width, region.height, SRCCOPY);
    return part.Release();
  }
  // The region covers the whole window: the whole image, region x and y unused.
  return image.Release();
}

// Widens three-byte pixels (blue, green, red in memory order) to words.
void WidenRows24(const std::vector<uint8_t>& bits, int32_t width, int32_t height, int32_t stride,
                 std::vector<uint32_t>& out) {
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* p = bits.data() + size_t(row) * size_t(stride);
    uint32_t* q = out.data() + size_t(row) * size_t(width);
    for (int32_t col = 0; col < width; ++col, p += 3) {
      q[col] = (uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16)) & kPixelMask;
    }
  }
}

// Clears what a pixel word never keeps: the top byte and the low three bits
// of every channel.
void MaskWords(uint32_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) words[i] &= kPixelMask;
}

void CopyRows32(const std::vector<uint8_t>& bits, int32_t width, int32_t height, int32_t stride,
                std::vector<uint32_t>& out) {
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* p = bits.data() + size_t(row) * size_t(stride);
    uint32_t* q = out.data() + size_t(row) * size_t(width);
    std::memcpy(q, p, size_t(width) * 4);
    MaskWords(q, size_t(width));
  }
}

// 5-6-5 words: red in bits 11-15, green 5-10, blue 0-4. The sixth green bit
// is dropped, so the result already has five bits per channel.
void ConvertRows16(const std::vector<uint8_t>& bits, int32_t width, int32_t height, int32_t stride,
                   std::vector<uint32_t>& out) {
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* p = bits.data() + size_t(row) * size_t(stride);
    uint32_t* q = out.data() + size_t(row) * size_t(width);
    for (int32_t col = 0; col < width; ++col, p += 2) {
      uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
      q[col] = ((v & 0x1F) << 3) | ((v & 0x7C0) << 5) | ((v & 0xF800) << 8);
    }
  }
}

}  // namespace

CRITICAL_SECTION& CaptureLock() {
  static CaptureLockHolder holder;
  return holder.section;
}

HDC CaptureWindow(HWND window, SearchRegion& region, int wholeWindow, int renderFirst) {
  // The render request would wait as long as a hung game hangs.
  if (window && !WindowAnswers(window)) return nullptr;
  if (region.width == 0 || region.height == 0) {
    if (window) {
      WindowGeometry g;
      QueryWindowGeometry(window, g, wholeWindow == 0 ? kGeometryClient : 0);
      region.width = g.width;
      region.height = g.height;
    } else {
      DisplayMode mode = QueryDisplayMode();
      region.width = mode.width;
      region.height = mode.height;
    }
    region.x = 0;
    region.y = 0;
  } else {
    wholeWindow = 0;
  }

  if (window && renderFirst == 1) {
    WindowGeometry windowRect;
    if (QueryWindowGeometry(window, windowRect, 0)) {
      if (HDC rendered = RenderCapture(window, region, wholeWindow, windowRect)) return rendered;
    }
  }

  // Device-context path: copy what the window shows on screen.
  HDC dc = GetDCEx(window, nullptr, wholeWindow == 1 ? kCachedWindowDc : kCachedClientDc);
  if (!dc) dc = wholeWindow == 1 ? GetWindowDC(window) : GetDC(window);
  int destX = 0, destY = 0;
  if (!dc) {
    // The other kind of context, with the region moved to keep addressing
    // the same pixels.
    WindowGeometry windowRect, client;
    if (wholeWindow == 0) {
      dc = GetWindowDC(window);
      if (dc) {
        QueryWindowGeometry(window, windowRect, 0);
        QueryWindowGeometry(window, client, kGeometryClient);
        region.x += client.x - windowRect.x;
        region.y += client.y - windowRect.y;
      }
    } else {
      dc = GetDC(window);
      if (dc) {
        QueryWindowGeometry(window, windowRect, 0);
        QueryWindowGeometry(window, client, kGeometryClient);
        destX = client.x - windowRect.x;
        destY = client.y - windowRect.y;
        region.width = windowRect.width;
        region.height = windowRect.height;
      }
    }
  }
  if (!dc) return nullptr;
  WindowDcScope source(window, dc);

  MemoryCanvas canvas;
  if (!canvas.Create(nullptr, CreateCompatibleBitmap(dc, region.width, region.height))) return nullptr;
  StretchBlt(canvas.dc(), destX, destY, region.width, region.height, dc, region.x, region.y,
             region.width, region.height, SRCCOPY);
  return canvas.Release();
}

HDC CopyDeviceRegion(HDC dc, const SearchRegion& region) {
  if (!dc || GetObjectType(dc) != OBJ_MEMDC) return nullptr;
  MemoryCanvas canvas;
  if (!canvas.Create(dc, CreateCompatibleBitmap(dc, region.width, region.height))) return nullptr;
  StretchBlt(canvas.dc(), 0, 0, region.width, region.height, dc, region.x, region.y, region.width,
             region.height, SRCCOPY);
  return canvas.Release();
}

bool ReadPixels(HGDIOBJ handle, PixelBuffer& buffer) {
  if (!handle) return false;
  HGDIOBJ bitmap;
  switch (GetObjectType(handle)) {
    case OBJ_MEMDC:
      bitmap = GetCurrentObject(static_cast<HDC>(handle), OBJ_BITMAP);
      break;
    case OBJ_BITMAP:
      bitmap = handle;
      break;
    default:
      return false;
  }
  BITMAP info;
  if (!bitmap || GetObjectA(bitmap, sizeof info, &info) != int(sizeof info)) return false;
  int32_t bits = info.bmBitsPixel;
  if (bits != 32 && bits != 24 && bits != 16) return false;
  int32_t width = info.bmWidth, height = info.bmHeight, stride = info.bmWidthBytes;
  if (width <= 0 || height <= 0 || int64_t(stride) * 8 < int64_t(width) * bits) return false;

  // GetBitmapBits gives rows padded to a 2-byte boundary, so a 24-bit row may
  // be one byte longer than its pixels: rows are addressed by stride.
  size_t byteCount = size_t(stride) * size_t(height);
  if (bits == 32 && size_t(stride) == size_t(width) * 4) {
    // Unpadded 32-bit rows go straight into the words: one copy, one masking
    // pass. A buffer that already holds width x height words is read into in
    // place. Fresh memory is the dear part: the first touch of a new vector's
    // pages can cost many times both passes, so a caller that keeps its
    // buffer between reads pays for them once.
    const size_t count = size_t(width) * size_t(height);
    const bool inPlace = buffer.pixels.size() == count;
    std::vector<uint32_t> fresh;
    if (!inPlace) fresh.resize(count);
    uint32_t* words = inPlace ? buffer.pixels.data() : fresh.data();
    if (size_t(GetBitmapBits(static_cast<HBITMAP>(bitmap), LONG(byteCount), words)) != byteCount) {
      // Only a bitmap deleted meanwhile fails here, after the checks above;
      // no half-read image is left behind.
      if (inPlace) buffer = PixelBuffer();
      return false;
    }
    MaskWords(words, count);
    buffer.width = width;
    buffer.height = height;
    if (!inPlace) buffer.pixels = std::move(fresh);
    return true;
  }
  std::vector<uint8_t> raw(byteCount);
  if (size_t(GetBitmapBits(static_cast<HBITMAP>(bitmap), LONG(byteCount), raw.data())) != byteCount) {
    return false;
  }
  std::vector<uint32_t> words(size_t(width) * size_t(height));
  if (bits == 32) {
    CopyRows32(raw, width, height, stride, words);
  } else if (bits == 24) {
    WidenRows24(raw, width, height, stride, words);
  } else {
    ConvertRows16(raw, width, height, stride, words);
  }
  buffer.width = width;
  buffer.height = height;
  buffer.pixels = std::move(words);
  return true;
}

int FreeCapture(HDC& handle) {
  if (!handle) return 0;
  int result;
  if (HWND window = WindowFromDC(handle)) {
    result = ReleaseDC(window, handle);
  } else {
    // Deleting the context first deselects its bitmap; a bitmap that is
    // still selected cannot be deleted.
    HGDIOBJ bitmap = GetCurrentObject(handle, OBJ_BITMAP);
    result = DeleteDC(handle) ? 1 : 0;
    if (bitmap) DeleteObject(bitmap);
  }
  handle = nullptr;
  return result;
}

bool QueryWindowGeometry(HWND window, WindowGeometry& rect, uint32_t mode) {
  rect = WindowGeometry();
  WINDOWINFO info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  if (!window || !GetWindowInfo(window, &info) || IsWindowMinimised(window)) return false;
  const RECT& r = (mode & kGeometryClient) ? info.rcClient : info.rcWindow;
  rect.x = r.left;
  rect.y = r.top;
  rect.width = r.right - r.left;
  rect.height = r.bottom - r.top;
  if (!(mode & kGeometryKeepScreen)) {
    HWND ancestor = AncestorWindow(window, (mode & kGeometryTopAncestor) ? -1 : 1);
    if (ancestor && ancestor != window) {
      POINT p = {rect.x, rect.y};
      ScreenToClient(ancestor, &p);
      rect.x = p.x;
      rect.y = p.y;
    }
  }
  return true;
}

DisplayMode QueryDisplayMode() {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  DisplayMode result;
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
    result.width = int32_t(mode.dmPelsWidth);
    result.height = int32_t(mode.dmPelsHeight);
    result.bitsPerPixel = int32_t(mode.dmBitsPerPel);
  }
  return result;
}

int32_t DisplayBitsPerPixel() { return QueryDisplayMode().bitsPerPixel; }

HWND AncestorWindow(HWND window, int levels) {
  if (!window) return nullptr;
  if (levels == -1) {
    HWND last = window;
    while (HWND parent = GetParent(last)) last = parent;
    return last;
  }
  if (levels < 1) levels = 1;
  HWND current = window;
  for (int i = 0; i < levels && current; ++i) current = GetParent(current);
  return current;
}

bool IsWindowMinimised(HWND window) {
  WINDOWPLACEMENT placement;
  std::memset(&placement, 0, sizeof placement);
  placement.length = sizeof placement;
  return GetWindowPlacement(window, &placement) && placement.showCmd == SW_SHOWMINIMIZED;
}

}  // namespace lumo
