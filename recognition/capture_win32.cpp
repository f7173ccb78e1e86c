#include "recognition/capture_win32.h"

#include <algorithm>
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

// Clears what a pixel word never keeps: the top byte and the low three bits
// of every channel.
void MaskWords(uint32_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) words[i] &= kPixelMask;
}

// Turns `count` pixels of a bitmap row of `bits` per pixel, from `p` on, into
// pixel words: 32-bit words masked; three bytes (blue, green, red in memory
// order) widened; 5-6-5 words (red in bits 11-15, green 5-10, blue 0-4) with
// the sixth green bit dropped, so that every channel keeps five bits.
void ConvertRow(const uint8_t* p, int32_t bits, int32_t count, uint32_t* out) {
  if (bits == kWordBits) {
    std::memcpy(out, p, size_t(count) * kBytesPerWord);
    MaskWords(out, size_t(count));
  } else if (bits == kThreeByteBits) {
    for (int32_t col = 0; col < count; ++col, p += 3)
      out[col] = (uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16)) & kPixelMask;
  } else {
    for (int32_t col = 0; col < count; ++col, p += 2) {
      const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
      out[col] = ((v & 0x1F) << 3) | ((v & 0x7C0) << 5) | ((v & 0xF800) << 8);
    }
  }
}

bool ReadableDepth(int32_t bits) {
  return bits == kWordBits || bits == kThreeByteBits || bits == kHighColourBits;
}

// Rewrites an empty region (width or height 0) to the window's size at (0,
// 0), the client area's or the whole window's by `area`, or the display's for
// window 0. A region with a size always counts from the client area: the
// area to use is returned.
CaptureArea ResolveRegion(HWND window, SearchRegion& region, CaptureArea area) {
  if (region.width != 0 && region.height != 0) return CaptureArea::kClientArea;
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
  return area;
}

// The part of a window's rendered image (of the window rectangle's size) a
// capture of `region` takes: the region cut out of the client area when the
// window is larger than the region in both directions, else the whole image
// (region x and y unused), and always the whole image for the whole window.
SearchRegion RenderedPart(HWND window, const SearchRegion& region, CaptureArea area,
                          const WindowGeometry& windowRect) {
  const SearchRegion whole{0, 0, windowRect.width, windowRect.height};
  if (area == CaptureArea::kWholeWindow) return whole;
  if (windowRect.width > region.width && windowRect.height > region.height) {
    WindowGeometry client;
    QueryWindowGeometry(window, client, kGeometryClient);
    return SearchRegion{(client.x - windowRect.x) + region.x, (client.y - windowRect.y) + region.y,
                        region.width, region.height};
  }
  return whole;
}

// Render path: the window paints its whole image into a memory context of
// the window rectangle's size, and the part RenderedPart names is cut out
// of it. 0 when the render request fails.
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
  const SearchRegion part = RenderedPart(window, region, area, windowRect);
  if (part.width == windowRect.width && part.height == windowRect.height && part.x == 0 &&
      part.y == 0)
    return image.Release();
  MemoryCanvas cut;
  if (!CreateCanvas(cut, image.dc(), CreateCompatibleBitmap(image.dc(), part.width, part.height)))
    return nullptr;
  CopyInto(cut, 0, 0, part.width, part.height, image.dc(), part.x, part.y);
  return cut.Release();
}

// Device-context path: what the window (or the screen) shows, copied into a
// new memory context of the region's size. 0 when no context could be had.
HDC ScreenCopy(HWND window, SearchRegion& region, CaptureArea area) {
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
    return nullptr;
  }
  WindowDcScope source(window, dc);

  MemoryCanvas canvas;
  if (!CreateCanvas(canvas, nullptr, CreateCompatibleBitmap(dc, region.width, region.height)))
    return nullptr;
  CopyInto(canvas, destX, destY, region.width, region.height, dc, region.x, region.y);
  return canvas.Release();
}

}  // namespace

// The render path's image (see KeptCaptureImage): a memory context with a
// top-down DIB section selected into it, whose bits are read in place. One
// capture at a time has it (TakeImage, GiveBack); the render request into it
// runs under CaptureLock.
class KeptImage {
 public:
  // Makes the image width x height x bits unless it is that already; false
  // (and no image) when it cannot be made.
  bool Fit(int32_t width, int32_t height, int32_t bits) {
    if (dc_ && width == width_ && height == height_ && bits == bitsPerPixel_) return true;
    Free();
    if (width <= 0 || height <= 0 || !ReadableDepth(bits)) return false;
    // A 16-bit image says its 5-6-5 masks, the form ReadPixels reads.
    struct {
      BITMAPINFOHEADER header;
      DWORD masks[3];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biCompression = bits == kHighColourBits ? BI_BITFIELDS : BI_RGB;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    void* pixels = nullptr;
    bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                               &pixels, nullptr, 0);
    dc_ = bitmap_ && pixels ? CreateCompatibleDC(nullptr) : nullptr;
    old_ = dc_ ? SelectObject(dc_, bitmap_) : nullptr;
    if (!old_ || old_ == HGDI_ERROR) {
      ReportFailedCall("CreateDIBSection/CreateCompatibleDC (capture)");
      Free();
      return false;
    }
    bits_ = static_cast<uint8_t*>(pixels);
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bits;
    stride_ = ((size_t(width) * size_t(bits) + 31) / 32) * 4;  // rows end on a DWORD
    return true;
  }

  HDC dc() const { return dc_; }

  // Black, as a new bitmap is: what the window does not paint stays black.
  void Clear() { std::memset(bits_, 0, stride_ * size_t(height_)); }

  // Reads `part` of the image into `buffer` as pixel words; what lies
  // outside the image reads black, as a copy from outside a bitmap leaves it.
  void Read(const SearchRegion& part, PixelBuffer& buffer) const {
    const size_t width = size_t(part.width);
    buffer.pixels.resize(width * size_t(part.height));  // keeps the storage
    buffer.width = part.width;
    buffer.height = part.height;
    const int64_t left = std::max<int64_t>(part.x, 0);
    const int64_t right = std::min<int64_t>(int64_t(part.x) + part.width, width_);
    const size_t bytesPerPixel = size_t(bitsPerPixel_) / 8;
    for (int32_t row = 0; row < part.height; ++row) {
      uint32_t* out = buffer.pixels.data() + size_t(row) * width;
      const int64_t y = int64_t(part.y) + row;
      if (y < 0 || y >= height_ || left >= right) {
        std::fill(out, out + width, 0u);
        continue;
      }
      const size_t before = size_t(left - part.x), inside = size_t(right - left);
      std::fill(out, out + before, 0u);
      ConvertRow(bits_ + size_t(y) * stride_ + size_t(left) * bytesPerPixel, bitsPerPixel_,
                 int32_t(inside), out + before);
      std::fill(out + before + inside, out + width, 0u);
    }
  }

  KeptImageInfo Info() const { return KeptImageInfo{width_, height_, bitsPerPixel_, bitmap_}; }

  // Whether `part` of a 32-bit image lies wholly inside it: such a part is
  // searched where it lies (MaskInPlace).
  bool Viewable(const SearchRegion& part) const {
    return bitsPerPixel_ == kWordBits && part.width > 0 && part.height > 0 && part.x >= 0 &&
           part.y >= 0 && int64_t(part.x) + part.width <= width_ &&
           int64_t(part.y) + part.height <= height_;
  }

  // Masks the words of a Viewable `part` as Read would and gives them as a
  // view with the image's row stride: the same words Read would copy out.
  PixelView MaskInPlace(const SearchRegion& part) {
    const size_t strideWords = stride_ / kBytesPerWord;
    uint32_t* first = reinterpret_cast<uint32_t*>(bits_) + size_t(part.y) * strideWords +
                      size_t(part.x);
    for (int32_t row = 0; row < part.height; ++row)
      MaskWords(first + size_t(row) * strideWords, size_t(part.width));
    return PixelView(first, part.width, part.height, int64_t(strideWords));
  }

  ~KeptImage() { Free(); }

 private:
  void Free() {
    if (dc_) {
      if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    old_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = bitsPerPixel_ = 0;
    stride_ = 0;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint8_t* bits_ = nullptr;
  int32_t width_ = 0, height_ = 0, bitsPerPixel_ = 0;
  size_t stride_ = 0;
};

namespace {

// The image kept between captures, while no capture has it; under
// CaptureLock. Never freed: a step thread may still capture while the
// process ends.
KeptImage* idleImage = nullptr;

// The kept image, lent to one capture; a new (empty) one when another
// capture has it.
KeptImage* TakeImage() {
  {
    CaptureLockScope lock;
    if (KeptImage* image = idleImage) {
      idleImage = nullptr;
      return image;
    }
  }
  return new KeptImage;
}

// Back from a capture: kept when no other image is, else freed.
void GiveBack(KeptImage* image) {
  if (image == nullptr) return;
  {
    CaptureLockScope lock;
    if (idleImage == nullptr) {
      idleImage = image;
      return;
    }
  }
  delete image;
}

// The render path into a kept image: the image fitted to the window and
// the depth, cleared, and the window painted into it under CaptureLock;
// false when the image cannot be made or the render request fails (the
// caller then copies the screen, as CaptureWindow does).
bool RenderInto(KeptImage& image, HWND window, const WindowGeometry& windowRect, int32_t bits) {
  if (!image.Fit(windowRect.width, windowRect.height, bits)) return false;
  image.Clear();
  CaptureLockScope lock;
  if (!PrintWindow(window, image.dc(), 0)) {
    ReportFailedCall("PrintWindow (capture)");
    GdiFlush();
    return false;
  }
  GdiFlush();
  return true;
}

CaptureOutcome Unread(PixelBuffer& buffer, CaptureOutcome outcome) {
  buffer.width = 0;
  buffer.height = 0;
  return outcome;
}

}  // namespace

// CaptureInto's work, and CaptureForSearch's: the render path's part is lent
// in place to `lend` when it can be (a 32-bit image, the part inside it),
// else everything is read into `buffer`, or into lend's own buffer.
CaptureOutcome CaptureIntoOrLend(HWND window, SearchRegion& region, CaptureArea area,
                                 CaptureRender render, PixelBuffer* buffer, CaptureView* lend) {
  auto into = [&]() -> PixelBuffer& { return buffer != nullptr ? *buffer : lend->Buffer(); };
  if (window && !WindowAnswers(window)) return Unread(into(), CaptureOutcome::kNone);
  const int32_t bits = DisplayBitsPerPixel();
  if (!ReadableDepth(bits)) {
    // Nothing a capture of this depth could be read as: taken as CaptureWindow takes it.
    const CapturedImage image = CaptureWindow(window, region, area, render);
    if (!image) return Unread(into(), CaptureOutcome::kNone);
    return image.Read(into()) ? CaptureOutcome::kRead : Unread(into(), CaptureOutcome::kUnread);
  }
  area = ResolveRegion(window, region, area);
  if (window && render == CaptureRender::kRenderFirst) {
    WindowGeometry windowRect;
    if (QueryWindowGeometry(window, windowRect, 0)) {
      const SearchRegion part = RenderedPart(window, region, area, windowRect);
      if (part.width > 0 && part.height > 0) {
        KeptImage* image = TakeImage();
        if (RenderInto(*image, window, windowRect, bits)) {
          if (lend != nullptr && image->Viewable(part)) {
            lend->Lend(image, image->MaskInPlace(part));
            return CaptureOutcome::kRead;
          }
          image->Read(part, into());
          GiveBack(image);
          return CaptureOutcome::kRead;
        }
        GiveBack(image);
      }
    }
  }
  const CapturedImage copy(ScreenCopy(window, region, area));
  if (!copy) return Unread(into(), CaptureOutcome::kNone);
  return copy.Read(into()) ? CaptureOutcome::kRead : Unread(into(), CaptureOutcome::kUnread);
}

CRITICAL_SECTION& CaptureLock() {
  static CaptureLockHolder holder;
  return holder.section;
}

CapturedImage CaptureWindow(HWND window, SearchRegion& region, CaptureArea area,
                            CaptureRender render) {
  // The render request would wait as long as a hung game hangs.
  if (window && !WindowAnswers(window)) return CapturedImage();
  area = ResolveRegion(window, region, area);
  if (window && render == CaptureRender::kRenderFirst) {
    WindowGeometry windowRect;
    if (QueryWindowGeometry(window, windowRect, 0)) {
      if (HDC rendered = RenderCapture(window, region, area, windowRect))
        return CapturedImage(rendered);
    }
  }
  return CapturedImage(ScreenCopy(window, region, area));
}

CaptureOutcome CaptureInto(HWND window, SearchRegion& region, CaptureArea area,
                           CaptureRender render, PixelBuffer& buffer) {
  return CaptureIntoOrLend(window, region, area, render, &buffer, nullptr);
}

CaptureView::CaptureView() = default;

CaptureView::~CaptureView() { Release(); }

void CaptureView::Release() {
  GiveBack(image_);
  image_ = nullptr;
  view_ = PixelView();
  if (buffer_) {
    (*buffer_)->width = 0;
    (*buffer_)->height = 0;
  }
}

PixelBuffer& CaptureView::Buffer() {
  if (!buffer_) buffer_.emplace();
  return **buffer_;
}

void CaptureView::Lend(KeptImage* image, const PixelView& view) {
  image_ = image;
  view_ = view;
}

CaptureOutcome CaptureForSearch(HWND window, SearchRegion& region, CaptureArea area,
                                CaptureRender render, CaptureView& capture) {
  capture.Release();
  const CaptureOutcome outcome =
      CaptureIntoOrLend(window, region, area, render, nullptr, &capture);
  if (outcome == CaptureOutcome::kRead && capture.image_ == nullptr)
    capture.view_ = PixelView(capture.Buffer());
  return outcome;
}

KeptImageInfo KeptCaptureImage() {
  CaptureLockScope lock;
  return idleImage != nullptr ? idleImage->Info() : KeptImageInfo();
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
  if (!ReadableDepth(bits)) return false;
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
  for (int32_t row = 0; row < height; ++row) {
    ConvertRow(raw.data() + size_t(row) * size_t(stride), bits, width,
               words.data() + size_t(row) * size_t(width));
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
