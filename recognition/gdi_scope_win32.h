// Small owners for GDI objects. A capture must never leak: a bitmap that is
// still selected into a device context cannot be deleted, so every owner here
// undoes its selection before the context and the bitmap go away.
#pragma once

#include <windows.h>

namespace lumo {

// A device context obtained for a window (or the screen, window 0), released
// with ReleaseDC.
class WindowDcScope {
 public:
  WindowDcScope() = default;
  WindowDcScope(HWND window, HDC dc) : window_(window), dc_(dc) {}
  ~WindowDcScope() { Reset(); }
  WindowDcScope(const WindowDcScope&) = delete;
  WindowDcScope& operator=(const WindowDcScope&) = delete;

  void Reset(HWND window = nullptr, HDC dc = nullptr) {
    if (dc_) ReleaseDC(window_, dc_);
    window_ = window;
    dc_ = dc;
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

// A memory device context deleted with DeleteDC. Selections made into it
// must be undone first (SelectionScope declared after this scope).
class MemoryDcScope {
 public:
  explicit MemoryDcScope(HDC dc) : dc_(dc) {}
  ~MemoryDcScope() {
    if (dc_) DeleteDC(dc_);
  }
  MemoryDcScope(const MemoryDcScope&) = delete;
  MemoryDcScope& operator=(const MemoryDcScope&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_ = nullptr;
};

// A GDI object (font, brush, bitmap) deleted with DeleteObject.
template <typename Handle>
class GdiObjectScope {
 public:
  GdiObjectScope() = default;
  explicit GdiObjectScope(Handle handle) : handle_(handle) {}
  ~GdiObjectScope() {
    if (handle_) DeleteObject(handle_);
  }
  GdiObjectScope(const GdiObjectScope&) = delete;
  GdiObjectScope& operator=(const GdiObjectScope&) = delete;

  Handle get() const { return handle_; }
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};

// Selects an object into a context and restores the previous one on exit.
class SelectionScope {
 public:
  SelectionScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc && object ? SelectObject(dc, object) : nullptr) {}
  ~SelectionScope() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;

  bool ok() const { return old_ != nullptr && old_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A memory device context with one bitmap of its own selected into it: the
// form of every capture. Until Release the scope frees both; after Release the
// context is the caller's (a capture hands it to its CapturedImage).
class MemoryCanvas {
 public:
  MemoryCanvas() = default;
  ~MemoryCanvas() { Reset(); }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  // Creates the context (compatible with `compatibleWith`, 0 = the screen)
  // and selects `bitmap` into it; the canvas owns the bitmap from here on,
  // even when this fails.
  bool Create(HDC compatibleWith, HBITMAP bitmap) {
    Reset();
    bitmap_ = bitmap;
    if (!bitmap_) return false;
    dc_ = CreateCompatibleDC(compatibleWith);
    if (!dc_) return false;
    old_ = SelectObject(dc_, bitmap_);
    if (!old_ || old_ == HGDI_ERROR) {
      old_ = nullptr;
      return false;
    }
    return true;
  }

  void Reset() {
    if (dc_) {
      if (old_) SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    old_ = nullptr;
  }

  // Hands the context, with its bitmap still selected, to the caller.
  HDC Release() {
    HDC dc = dc_;
    dc_ = nullptr;
    bitmap_ = nullptr;
    old_ = nullptr;
    return dc;
  }

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace lumo
