#include "recognition/png_writer_win32.h"

#include <utility>
#include <vector>

#include "recognition/capture_win32.h"
#include "recognition/gdi_scope_win32.h"

namespace lumo {

namespace {

// GDI+'s flat interface, as far as a PNG of a pixel array needs it.
struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
using GpStatus = int;
constexpr GpStatus kGpOk = 0;
constexpr int kPixelFormat32bppRGB = 0x00022009;
constexpr int kBytesPerWord = 4;
// A picture word keeps red, green and blue; GDI may leave the top byte set.
constexpr uint32_t kRgbBits = 0x00FFFFFF;
// The PNG encoder's class identifier: {557CF406-1A04-11D3-9A73-0000F81EF32E}.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3,
                           {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

using StartupFn = GpStatus(WINAPI*)(ULONG_PTR*, const GdiplusStartupInput*, void*);
using CreateBitmapFn = GpStatus(WINAPI*)(INT, INT, INT, INT, BYTE*, void**);
using SaveFn = GpStatus(WINAPI*)(void*, const WCHAR*, const CLSID*, const void*);
using DisposeFn = GpStatus(WINAPI*)(void*);

// Loaded and started once for the process and never shut down: threads
// that nobody joins may save a picture at any time.
struct Gdiplus {
  CreateBitmapFn createBitmap = nullptr;
  SaveFn save = nullptr;
  DisposeFn dispose = nullptr;

  Gdiplus() {
    HMODULE library = LoadLibraryW(L"gdiplus.dll");
    if (!library) return;
    auto startup = reinterpret_cast<StartupFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "GdiplusStartup")));
    auto create = reinterpret_cast<CreateBitmapFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "GdipCreateBitmapFromScan0")));
    auto save_ = reinterpret_cast<SaveFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "GdipSaveImageToFile")));
    auto dispose_ = reinterpret_cast<DisposeFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "GdipDisposeImage")));
    if (!startup || !create || !save_ || !dispose_) return;
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (startup(&token, &input, nullptr) != kGpOk) return;
    createBitmap = create;
    save = save_;
    dispose = dispose_;
  }
  bool ok() const { return createBitmap != nullptr; }
};

const Gdiplus& TheGdiplus() {
  static const Gdiplus gdiplus;  // started by the first caller, once
  return gdiplus;
}

}  // namespace

bool CaptureWindowPicture(HWND window, WindowPicture& picture) {
  // CaptureWindow asks a window that does not answer nothing.
  if (!window || !IsWindow(window)) return false;
  SearchRegion whole;  // (0, 0, 0, 0): the whole window area, as it paints itself
  const CapturedImage capture =
      CaptureWindow(window, whole, CaptureArea::kWholeWindow, CaptureRender::kRenderFirst);
  if (!capture) return false;
  // A 32-bit top-down section of our own, whatever the display's depth.
  std::vector<uint32_t> words;
  if (!capture.ReadThroughSection(whole.width, whole.height, words)) return false;
  picture.width = whole.width;
  picture.height = whole.height;
  picture.pixels = std::move(words);
  for (uint32_t& word : picture.pixels) word &= kRgbBits;
  return true;
}

bool SavePng(const WindowPicture& picture, const std::wstring& path) {
  const Gdiplus& gdiplus = TheGdiplus();
  if (!gdiplus.ok() || picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != size_t(picture.width) * size_t(picture.height)) {
    return false;
  }
  // GDI+ reads the words in place: 0x00RRGGBB is its 32-bit RGB layout.
  std::vector<uint32_t> words = picture.pixels;
  void* bitmap = nullptr;
  if (gdiplus.createBitmap(picture.width, picture.height, picture.width * kBytesPerWord,
                           kPixelFormat32bppRGB, reinterpret_cast<BYTE*>(words.data()),
                           &bitmap) != kGpOk ||
      !bitmap) {
    return false;
  }
  const bool saved = gdiplus.save(bitmap, path.c_str(), &kPngEncoder, nullptr) == kGpOk;
  gdiplus.dispose(bitmap);
  return saved;
}

}  // namespace lumo
