// Window capture: copies a window's image (or the screen's) into an
// off-screen memory device context and turns such a context's bitmap into a
// PixelBuffer.
//
// A capture is a CapturedImage: it owns its context and bitmap, frees them
// when it goes, and is read with its Read. No device context leaves
// recognition.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "recognition/pixel_buffer.h"
#include "recognition/pixel_buffer_pool.h"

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

// Which part of a window an empty capture region takes.
enum class CaptureArea {
  kClientArea,   // the client area
  kWholeWindow,  // the whole window, borders and caption included
};

// Whether the window is asked to paint itself into the capture first (this
// works while it is covered), or what the screen shows is copied.
enum class CaptureRender {
  kCopyScreen,
  kRenderFirst,
};

class CapturedImage;

// Copies `region` of `window` (0 = the screen) into a new capture. An empty
// region (width or height 0) is rewritten to the window's size at (0, 0) and
// takes `area`; a region with a size always counts from the client area.
// The capture is empty when no image could be taken.
CapturedImage CaptureWindow(HWND window, SearchRegion& region, CaptureArea area,
                            CaptureRender render);

// What CaptureInto gave.
enum class CaptureOutcome {
  kNone,    // no image could be taken
  kUnread,  // an image was taken but its pixels could not be read
  kRead,    // the buffer holds the image
};

// CaptureWindow and reading the capture, in one: `buffer` gets the words
// CaptureWindow(window, region, area, render).Read(buffer) would give (the
// same frame, the same pixels, the region rewritten the same way), but no
// bitmap is made for the capture. The render path paints the window into
// the kept image (below) and reads the region straight out of it; the
// buffer's storage is reused when it holds enough words. Anything but kRead
// leaves the buffer empty (width and height 0, its storage kept).
CaptureOutcome CaptureInto(HWND window, SearchRegion& region, CaptureArea area,
                           CaptureRender render, PixelBuffer& buffer);

class KeptImage;

// A capture lent to a search as a view of its words (pixel_buffer.h). The
// render path's part of a 32-bit image is masked where it lies in the kept
// image and searched there: the image is this capture's until it is
// released (or the capture goes), and is then kept for the next capture.
// Any other capture (another depth, a part reaching outside the window's
// image, the screen copy) is read into a pooled buffer, exactly as
// CaptureInto reads it. Either way the view shows the words CaptureInto
// would give.
class CaptureView {
 public:
  CaptureView();
  ~CaptureView();
  CaptureView(const CaptureView&) = delete;
  CaptureView& operator=(const CaptureView&) = delete;

  // Empty (not consistent) unless the last capture was read.
  const PixelView& View() const { return view_; }
  // Gives the kept image back now; the view becomes empty.
  void Release();

 private:
  friend CaptureOutcome CaptureForSearch(HWND, SearchRegion&, CaptureArea, CaptureRender,
                                         CaptureView&);
  friend CaptureOutcome CaptureIntoOrLend(HWND, SearchRegion&, CaptureArea, CaptureRender,
                                          PixelBuffer*, CaptureView*);
  PixelBuffer& Buffer();
  void Lend(KeptImage* image, const PixelView& view);

  KeptImage* image_ = nullptr;
  std::optional<PooledPixelBuffer> buffer_;
  PixelView view_;
};

// CaptureInto for a search: the same frame, the same words, the region
// rewritten the same way, but the render path's part is not copied out of
// the kept image (see CaptureView). A second capture into the same view
// releases the first.
CaptureOutcome CaptureForSearch(HWND window, SearchRegion& region, CaptureArea area,
                                CaptureRender render, CaptureView& capture);

// The render path's kept image: one device-independent bitmap of the last
// rendered window's size, in the display's depth, made when a capture first
// needs it and made anew only when the window's size or the display's depth
// changes. One capture at a time has it; a capture that finds it lent to
// another makes an image of its own, freed when it is done unless no image
// is kept then. It is cleared before every render, so nothing of an earlier
// frame shows through. The size, depth and bitmap of the image kept now
// (all empty before the first render, or while a capture has it) are shown
// for tests and measurements.
struct KeptImageInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  HBITMAP bitmap = nullptr;
};
KeptImageInfo KeptCaptureImage();

// Copies `region` of the memory device context `dc` (the caller's) into a
// new capture; empty when dc is not a memory device context.
CapturedImage CopyDeviceRegion(HDC dc, const SearchRegion& region);

// One captured image: a memory device context with its own bitmap selected
// into it. Moves, never copies; frees both when it goes or on Free.
class CapturedImage {
 public:
  CapturedImage() = default;
  ~CapturedImage() { Free(); }
  CapturedImage(CapturedImage&& other) noexcept : dc_(other.dc_) { other.dc_ = nullptr; }
  CapturedImage& operator=(CapturedImage&& other) noexcept;
  CapturedImage(const CapturedImage&) = delete;
  CapturedImage& operator=(const CapturedImage&) = delete;

  explicit operator bool() const { return dc_ != nullptr; }

  // ReadPixels of the captured image.
  bool Read(PixelBuffer& buffer) const;

  // GDI's own reading of the image's top-left width x height: copied into a
  // top-down 32-bit section, words 0x??RRGGBB as GDI leaves them. False, with
  // `words` empty, when GDI cannot.
  bool ReadThroughSection(int32_t width, int32_t height, std::vector<uint32_t>& words) const;

  // The captured bitmap (still the capture's): lets a caller see that it is
  // gone after Free.
  HBITMAP Bitmap() const;

  // Frees the image now. True when there was one and it was released.
  bool Free();

 private:
  friend CapturedImage CaptureWindow(HWND, SearchRegion&, CaptureArea, CaptureRender);
  friend CapturedImage CopyDeviceRegion(HDC, const SearchRegion&);
  friend CaptureOutcome CaptureIntoOrLend(HWND, SearchRegion&, CaptureArea, CaptureRender,
                                          PixelBuffer*, CaptureView*);
  explicit CapturedImage(HDC dc) : dc_(dc) {}

  HDC dc_ = nullptr;
};

// Reads the bitmap selected into a memory device context, or a bitmap handle,
// into `buffer` (0x00RRGGBB masked with 0xF8F8F8). 32-, 24- and 16-bit
// bitmaps; false for anything else, leaving `buffer` as it was. A buffer that
// already holds as many words as a 32-bit image is filled in place: a caller
// that keeps its buffer between reads touches fresh memory only once.
bool ReadPixels(HGDIOBJ handle, PixelBuffer& buffer);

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
