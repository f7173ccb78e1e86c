#include "recognition/capture_win32.h"

#include <cstring>
#include <vector>

#include "platform/debug_report_win32.h"
#include "platform/window_answers_win32.h"
#include "recognition/gdi_scope_win32.h"

namespace lumo {

namespace {

// Flags of the cached device context request (GetDCEx).
constexpr DWORD kCachedClientDc = DCX_CACHE;
constexpr DWORD kCachedWindowDc = DCX_CACHE | DCX_WINDOW;

// The bitmap depths ReadPixels reads: a word, three bytes or a 5-6-5 word
// per pixel.
constexpr int32_t kWordBits = 32;
constexpr int32_t kThreeByteBits = 24;
constexpr int32_t kHighColourBits = 16;
constexpr size_t kBytesPerWord = 4;

// GDI's own reading goes through a section of 32-bit words.
constexpr WORD kSectionBitsPerPixel = kWordBits;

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

// A canvas (compatible with `compatibleWith`, 0 = the screen) holding
// `bitmap`; false, with the failure reported, when the bitmap or the
// context is missing.
bool CreateCanvas(MemoryCanvas& canvas, HDC compatibleWith, HBITMAP bitmap) {
  if (!bitmap) {
    ReportFailedCall("CreateBitmap (capture)");
    return false;
  }
  if (!canvas.Create(compatibleWith, bitmap)) {
    ReportFailedCall("CreateCompatibleDC/SelectObject (capture)");
    return false;
  }
  return true;
}

// Copies width x height from (sourceX, sourceY) of `source` to (destX,
// destY) of `canvas`; a failure is reported, the capture is kept as before.
void CopyInto(MemoryCanvas& canvas, int destX, int destY, int width, int height, HDC source,
              int sourceX, int sourceY) {
  if (!StretchBlt(canvas.dc(), destX, destY, width, height, source, sourceX, sourceY, width, height,
                  SRCCOPY))
    ReportFailedCall("StretchBlt (capture)");
}

// Frees a capture's context: a window's context is released, a memory
// context is deleted together with its bitmap. Nonzero when released.
int FreeCaptureDc(HDC dc) {
  if (HWND window = WindowFromDC(dc)) return ReleaseDC(window, dc);
  // Deleting the context first deselects its bitmap; a bitmap that is
  // still selected cannot be deleted.
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  const int result = DeleteDC(dc) ? 1 : 0;
  if (bitmap) DeleteObject(bitmap);
  return result;
}

// Render path: the window paints its whole image into a memory context of
// the window rectangle's size; the region is cut out of it when the window is
// larger than the region in both directions. 0 when the render request fails.
HDC RenderCapture(HWND window, const SearchRegion& region, CaptureArea area,
                  const WindowGeometry& windowRect) {
  MemoryCanvas image;
  if (!CreateCanvas(image, nullptr,
                    CreateBitmap(windowRect.width, windowRect.height, 1,
                                 UINT(DisplayBitsPerPixel()), nullptr))) {
    return nullptr;
  }
  BOOL rendered;
  {
    CaptureLockScope lock;
    rendered = PrintWindow(window, image.dc(), 0);
    if (!rendered) ReportFailedCall("PrintWindow (capture)");
    GdiFlush();
  }
  if (!rendered) return nullptr;
  if (area == CaptureArea::kWholeWindow) return image.Release();

  if (windowRect.width > region.width && windowRect.height > region.height) {
    WindowGeometry client;
    QueryWindowGeometry(window, client, kGeometryClient);
    int sourceX = (client.x - windowRect.x) + region.x;
    int sourceY = (client.y - windowRect.y) + region.y;
    MemoryCanvas part;
    if (!CreateCanvas(part, image.dc(),
                      CreateCompatibleBitmap(image.dc(), region.width, region.height))) {
      return nullptr;
    }
    CopyInto(part, 0, 0, region.width, region.height, image.dc(), sourceX, sourceY);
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
    std::memcpy(q, p, size_t(width) * kBytesPerWord);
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

CapturedImage CaptureWindow(HWND window, SearchRegion& region, CaptureArea area,
                            CaptureRender render) {
  // The render request would wait as long as a hung game hangs.
  if (window && !WindowAnswers(window)) return CapturedImage();
  if (region.width == 0 || region.height == 0) {
    if (window) {
      WindowGeometry g;
      QueryWindowGeometry(window, g, area == CaptureArea::kClientArea ? kGeometryClient : 0);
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
    area = CaptureArea::kClientArea;
  }

  if (window && render == CaptureRender::kRenderFirst) {
    WindowGeometry windowRect;
    if (QueryWindowGeometry(window, windowRect, 0)) {
      if (HDC rendered = RenderCapture(window, region, area, windowRect))
        return CapturedImage(rendered);
    }
  }

  // Device-context path: copy what the window shows on screen.
  const bool wholeWindow = area == CaptureArea::kWholeWindow;
  HDC dc = GetDCEx(window, nullptr, wholeWindow ? kCachedWindowDc : kCachedClientDc);
  if (!dc) dc = wholeWindow ? GetWindowDC(window) : GetDC(window);
  int destX = 0, destY = 0;
  if (!dc) {
    // The other kind of context, with the region moved to keep addressing
    // the same pixels.
    WindowGeometry windowRect, client;
    if (!wholeWindow) {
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
  if (!dc) {
    ReportFailedCall("GetDC (capture)");
    return CapturedImage();
  }
  WindowDcScope source(window, dc);

  MemoryCanvas canvas;
  if (!CreateCanvas(canvas, nullptr, CreateCompatibleBitmap(dc, region.width, region.height)))
    return CapturedImage();
  CopyInto(canvas, destX, destY, region.width, region.height, dc, region.x, region.y);
  return CapturedImage(canvas.Release());
}

CapturedImage CopyDeviceRegion(HDC dc, const SearchRegion& region) {
  if (!dc || GetObjectType(dc) != OBJ_MEMDC) return CapturedImage();
  MemoryCanvas canvas;
  if (!CreateCanvas(canvas, dc, CreateCompatibleBitmap(dc, region.width, region.height)))
    return CapturedImage();
  CopyInto(canvas, 0, 0, region.width, region.height, dc, region.x, region.y);
  return CapturedImage(canvas.Release());
}

CapturedImage& CapturedImage::operator=(CapturedImage&& other) noexcept {
  if (this != &other) {
    Free();
    dc_ = other.dc_;
    other.dc_ = nullptr;
  }
  return *this;
}

bool CapturedImage::Read(PixelBuffer& buffer) const { return ReadPixels(dc_, buffer); }

bool CapturedImage::ReadThroughSection(int32_t width, int32_t height,
                                       std::vector<uint32_t>& words) const {
  words.clear();
  if (!dc_ || width <= 0 || height <= 0) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = kSectionBitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  MemoryDcScope copy(CreateCompatibleDC(dc_));
  GdiObjectScope<HBITMAP> section(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!copy || !section.get() || !bits) return false;
  SelectionScope selected(copy.get(), section.get());
  if (!BitBlt(copy.get(), 0, 0, width, height, dc_, 0, 0, SRCCOPY)) return false;
  GdiFlush();
  const uint32_t* first = static_cast<const uint32_t*>(bits);
  words.assign(first, first + size_t(width) * size_t(height));
  return true;
}

HBITMAP CapturedImage::Bitmap() const {
  return dc_ ? static_cast<HBITMAP>(GetCurrentObject(dc_, OBJ_BITMAP)) : nullptr;
}

bool CapturedImage::Free() {
  if (!dc_) return false;
  const int released = FreeCaptureDc(dc_);
  dc_ = nullptr;
  return released != 0;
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
  if (bits != kWordBits && bits != kThreeByteBits && bits != kHighColourBits) return false;
  int32_t width = info.bmWidth, height = info.bmHeight, stride = info.bmWidthBytes;
  if (width <= 0 || height <= 0 || int64_t(stride) * 8 < int64_t(width) * bits) return false;

  // GetBitmapBits gives rows padded to a 2-byte boundary, so a 24-bit row may
  // be one byte longer than its pixels: rows are addressed by stride.
  size_t byteCount = size_t(stride) * size_t(height);
  if (bits == kWordBits && size_t(stride) == size_t(width) * kBytesPerWord) {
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
  if (bits == kWordBits) {
    CopyRows32(raw, width, height, stride, words);
  } else if (bits == kThreeByteBits) {
    WidenRows24(raw, width, height, stride, words);
  } else {
    ConvertRows16(raw, width, height, stride, words);
  }
  buffer.width = width;
  buffer.height = height;
  buffer.pixels = std::move(words);
  return true;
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
