// The recognition engine's shared value types: pixel buffers, search regions
// and match points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

// Every pixel word keeps five bits per channel: 0x00RRGGBB & kPixelMask.
constexpr uint32_t kPixelMask = 0xF8F8F8;

// Rows x columns of 0x00RRGGBB words, top row first. The word of the 1-based
// pixel (x, y) is at index (y - 1) * width + (x - 1).
struct PixelBuffer {
  int32_t width = 0;   // columns
  int32_t height = 0;  // rows
  std::vector<uint32_t> pixels;

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  // True when the buffer has pixels and exactly width x height of them: the
  // only state in which a search may index it.
  bool consistent() const {
    return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height);
  }
  // 0-based access: column c, row r.
  uint32_t at(int32_t c, int32_t r) const { return pixels[size_t(r) * size_t(width) + size_t(c)]; }
};

// Pixel words laid out like a PixelBuffer's, but rows `stride` words apart
// (stride >= width) in memory the view does not own: a part of a larger
// image, searched where it lies. The word of the 0-based column c and row r
// is at pixels[r * stride + c].
struct PixelView {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;   // columns
  int32_t height = 0;  // rows
  int64_t stride = 0;  // words from one row to the next

  PixelView() = default;
  PixelView(const uint32_t* first, int32_t columns, int32_t rows, int64_t rowStride)
      : pixels(first), width(columns), height(rows), stride(rowStride) {}
  // The whole buffer, rows width words apart; empty unless it is consistent.
  explicit PixelView(const PixelBuffer& buffer)
      : pixels(buffer.consistent() ? buffer.pixels.data() : nullptr),
        width(buffer.consistent() ? buffer.width : 0),
        height(buffer.consistent() ? buffer.height : 0),
        stride(buffer.consistent() ? buffer.width : 0) {}

  // The only state in which a search may index it.
  bool consistent() const { return pixels != nullptr && width > 0 && height > 0 && stride >= width; }
  uint32_t at(int32_t c, int32_t r) const { return pixels[int64_t(r) * stride + c]; }
};

// x, y in the captured window's client coordinates; width or height 0 means
// the whole window. Captures may rewrite it.
struct SearchRegion {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Where a search found its template (the template's centre); (0, 0) after a miss.
struct MatchPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A Windows colour value 0x00BBGGRR as a pixel word: red and blue exchanged,
// five bits per channel.
constexpr uint32_t ColourToPixel(uint32_t colourRef) {
  return (((colourRef & 0xFF) << 16) | (colourRef & 0xFF00) | ((colourRef >> 16) & 0xFF)) &
         kPixelMask;
}

}  // namespace lumo
