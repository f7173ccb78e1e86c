// 32-bit GDI bitmaps as tests and benchmarks make and read them: one word a
// pixel (0x00RRGGBB), rows from the top. Inline so that the benchmark
// programs, built without the tests' support library, can use it as well.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace lumo_test {

// The header of a 32-bit BI_RGB bitmap whose rows run from the top down.
inline BITMAPINFO TopDown32BitInfo(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A bitmap's pixels, top row first; empty when GDI does not read every row.
// The bitmap must not be selected into `dc` (GetDIBits' rule).
inline std::vector<uint32_t> ReadBitmapWords(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info = TopDown32BitInfo(width, height);
  std::vector<uint32_t> words(size_t(width) * size_t(height));
  if (width <= 0 || height <= 0 ||
      GetDIBits(dc, bitmap, 0, UINT(height), words.data(), &info, DIB_RGB_COLORS) != height)
    words.clear();
  return words;
}

}  // namespace lumo_test
