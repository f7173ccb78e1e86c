// Pixel fixtures for the recognition tests: deterministic textures, pasted
// shapes, and small images written as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recognition/pixel_buffer.h"

namespace lumo_test {

// A small deterministic generator (no dependence on the library's engines).
class Lcg {
 public:
  explicit Lcg(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return uint32_t(state_ >> 33);
  }
  int32_t Below(int32_t n) { return int32_t(Next() % uint32_t(n)); }

 private:
  uint64_t state_;
};

// Game-like pixels: smooth colour gradients with noise, quantised like a
// capture, so that neighbouring words are often but not always equal.
inline lumo::PixelBuffer TexturedBuffer(int32_t width, int32_t height, uint64_t seed) {
  lumo::PixelBuffer b;
  b.width = width;
  b.height = height;
  b.pixels.resize(size_t(width) * size_t(height));
  Lcg rng(seed);
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) {
      const uint32_t red = uint32_t((c * 3 + r) % 200 + rng.Below(48));
      const uint32_t green = uint32_t((r * 5 + c / 2) % 180 + rng.Below(64));
      const uint32_t blue = uint32_t(((c ^ r) & 0x7F) + rng.Below(96));
      b.pixels[size_t(r) * size_t(width) + size_t(c)] =
          ((red << 16) | (green << 8) | blue) & lumo::kPixelMask;
    }
  return b;
}

inline lumo::PixelBuffer Filled(int32_t width, int32_t height, uint32_t word) {
  lumo::PixelBuffer b;
  b.width = width;
  b.height = height;
  b.pixels.assign(size_t(width) * size_t(height), word);
  return b;
}

// Rows of characters; each character maps to a word through `palette`
// ('.' -> palette[0], 'a' + i ... as given by the caller's lookup).
inline lumo::PixelBuffer FromText(const std::vector<std::string>& rows,
                                  uint32_t (*wordFor)(char)) {
  lumo::PixelBuffer b;
  b.height = int32_t(rows.size());
  b.width = rows.empty() ? 0 : int32_t(rows[0].size());
  for (const std::string& row : rows)
    for (char ch : row) b.pixels.push_back(wordFor(ch));
  return b;
}

// Copies `image` into `target` with its top-left pixel at 0-based (c, r).
inline void Paste(lumo::PixelBuffer& target, const lumo::PixelBuffer& image, int32_t c, int32_t r) {
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      target.pixels[size_t(r + y) * size_t(target.width) + size_t(c + x)] = image.at(x, y);
}

}  // namespace lumo_test
