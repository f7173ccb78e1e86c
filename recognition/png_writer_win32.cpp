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
using LoadFn = GpStatus(WINAPI*)(const WCHAR*, void**);
using SizeFn = GpStatus(WINAPI*)(void*, UINT*);
struct GpRect {
  INT X, Y, Width, Height;
};
struct GpBitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  INT PixelFormat;
  void* Scan0;
  UINT_PTR Reserved;
};
constexpr UINT kImageLockModeRead = 1;
using LockFn = GpStatus(WINAPI*)(void*, const GpRect*, UINT, INT, GpBitmapData*);
using UnlockFn = GpStatus(WINAPI*)(void*, GpBitmapData*);

template <typename Fn>
Fn Entry(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Loaded and started once for the process and never shut down: threads
// that nobody joins may save a picture at any time.
struct Gdiplus {
  CreateBitmapFn createBitmap = nullptr;
  SaveFn save = nullptr;
  DisposeFn dispose = nullptr;
  // The reading half; all null when any is missing.
  LoadFn load = nullptr;
  SizeFn width = nullptr;
  SizeFn height = nullptr;
  LockFn lock = nullptr;
  UnlockFn unlock = nullptr;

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
    auto load_ = Entry<LoadFn>(library, "GdipCreateBitmapFromFile");
    auto width_ = Entry<SizeFn>(library, "GdipGetImageWidth");
    auto height_ = Entry<SizeFn>(library, "GdipGetImageHeight");
    auto lock_ = Entry<LockFn>(library, "GdipBitmapLockBits");
    auto unlock_ = Entry<UnlockFn>(library, "GdipBitmapUnlockBits");
    if (load_ && width_ && height_ && lock_ && unlock_) {
      load = load_;
      width = width_;
      height = height_;
      lock = lock_;
      unlock = unlock_;
    }
  }
  bool ok() const { return createBitmap != nullptr; }
  bool reads() const { return ok() && load != nullptr; }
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

bool LoadPng(const std::wstring& path, WindowPicture& picture) {
  const Gdiplus& gdiplus = TheGdiplus();
  if (!gdiplus.reads()) return false;
  void* bitmap = nullptr;
  if (gdiplus.load(path.c_str(), &bitmap) != kGpOk || !bitmap) return false;
  UINT width = 0, height = 0;
  bool read = gdiplus.width(bitmap, &width) == kGpOk && gdiplus.height(bitmap, &height) == kGpOk &&
              width > 0 && height > 0 && width <= 16384 && height <= 16384;
  if (read) {
    const GpRect all = {0, 0, INT(width), INT(height)};
    GpBitmapData data = {};
    read = gdiplus.lock(bitmap, &all, kImageLockModeRead, kPixelFormat32bppRGB, &data) == kGpOk;
    if (read) {
      picture.width = int32_t(width);
      picture.height = int32_t(height);
      picture.pixels.assign(size_t(width) * size_t(height), 0);
      for (UINT r = 0; r < height; ++r) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const BYTE*>(data.Scan0) + INT_PTR(r) * data.Stride);
        for (UINT c = 0; c < width; ++c) picture.pixels[size_t(r) * width + c] = row[c] & kRgbBits;
      }
      gdiplus.unlock(bitmap, &data);
    }
  }
  gdiplus.dispose(bitmap);
  return read;
}

}  // namespace lumo
