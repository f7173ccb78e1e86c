// BMP files for tests, built from pixel words.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace recognition_test {

inline void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// A 24-bit BMP file of width x height 0x00RRGGBB words (top row first),
// stored bottom-up unless topDown.
inline std::string Bmp24(int width, int height, const std::vector<uint32_t>& words,
                         bool topDown = false) {
  const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
  std::string s(54 + row * size_t(height), '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, uint32_t(s.size()));
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, uint32_t(width));
  Put32(s, 22, uint32_t(topDown ? -height : height));
  Put16(s, 26, 1);
  Put16(s, 28, 24);
  Put32(s, 34, uint32_t(row * size_t(height)));
  for (int y = 0; y < height; ++y) {
    size_t at = 54 + row * size_t(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      uint32_t w = words[size_t(y) * size_t(width) + size_t(x)];
      s[at + size_t(x) * 3] = char(w & 0xFF);
      s[at + size_t(x) * 3 + 1] = char((w >> 8) & 0xFF);
      s[at + size_t(x) * 3 + 2] = char((w >> 16) & 0xFF);
    }
  }
  return s;
}

}  // namespace recognition_test
