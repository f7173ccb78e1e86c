// The data of the search benchmarks: a captured 1000 x 600 buffer of
// game-like pixels and a picture and a text template absent from it, each
// checked to be found once it is pasted in (a miss must be the miss of a
// working search).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "recognition/picture_template.h"
#include "recognition/search.h"
#include "recognition/text_template.h"

namespace lumo_bench {

using lumo::PixelBuffer;

inline constexpr int32_t kWidth = 1000;
inline constexpr int32_t kHeight = 600;
inline constexpr uint32_t kInkRef = 0x25EF04;  // a status-line green, as colour reference
inline constexpr int32_t kScanOrder = 2;       // the order most searches use

inline uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

inline uint32_t Clamp(int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// A game screen's worth of pixels: a textured terrain (overlapping colour
// waves plus grain, so neighbouring pixels are similar but rarely equal),
// flat interface panels with borders, and short strokes of text in several
// colours, among them the ink colour the text benchmarks look for.
inline PixelBuffer GameLikeScreen(int32_t width, int32_t height, uint32_t seed) {
  PixelBuffer b;
  b.width = width;
  b.height = height;
  b.pixels.resize(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t n = Mix(uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed);
      const int r = 90 + ((x * 7 + y * 3) % 97) + int(n & 31) - 16;
      const int g = 110 + ((x * 2 + y * 9) % 83) + int((n >> 5) & 31) - 16;
      const int bl = 60 + (((x / 3) ^ (y / 2)) & 63) + int((n >> 10) & 31) - 16;
      b.pixels[size_t(y) * size_t(width) + size_t(x)] =
          ((Clamp(r) << 16) | (Clamp(g) << 8) | Clamp(bl)) & lumo::kPixelMask;
    }
  uint32_t s = seed;
  auto next = [&s]() { return s = Mix(s + 0x9E3779B9u); };
  // Panels.
  for (int i = 0; i < 12; ++i) {
    const int32_t pw = 60 + int32_t(next() % 200), ph = 20 + int32_t(next() % 90);
    const int32_t px = int32_t(next() % uint32_t(width - pw)), py = int32_t(next() % uint32_t(height - ph));
    const uint32_t fill = next() & lumo::kPixelMask, border = next() & lumo::kPixelMask;
    for (int32_t y = py; y < py + ph; ++y)
      for (int32_t x = px; x < px + pw; ++x)
        b.pixels[size_t(y) * size_t(width) + size_t(x)] =
            (y == py || x == px || y == py + ph - 1 || x == px + pw - 1) ? border : fill;
  }
  // Text-like strokes: short runs, a third of them in the ink colour.
  const uint32_t ink = lumo::ColourToPixel(kInkRef);
  for (int i = 0; i < 400; ++i) {
    const uint32_t colour = i % 3 == 0 ? ink : (next() & lumo::kPixelMask);
    const int32_t x = 2 + int32_t(next() % uint32_t(width - 20)), y = 2 + int32_t(next() % uint32_t(height - 20));
    const bool across = next() & 1;
    const int32_t len = 2 + int32_t(next() % 9);
    for (int32_t k = 0; k < len; ++k)
      b.pixels[size_t(y + (across ? 0 : k)) * size_t(width) + size_t(x + (across ? k : 0))] = colour;
  }
  return b;
}

// Three 12 x 12 character cells of strokes (horizontal, vertical and
// slanted), drawn in red on black with a one-pixel border, as the text
// drawing produces them.
inline PixelBuffer GlyphDrawing() {
  const char* rows[12] = {
      "..........#.......#.........#.......",
      ".#########.#......#........###......",
      ".....#......#.....#.......#.#.#.....",
      ".....#.....#########.....#..#..#....",
      ".#########........#.........#.......",
      ".....#.....#......#......#######....",
      ".....#.....#......#.........#.......",
      "....#.#....#########.......#.#......",
      "...#...#..........#.......#...#.....",
      "..#.....#.........#......#.....#....",
      ".#.......#........#.....#.......#...",
      "..................#.................",
  };
  PixelBuffer b;
  b.width = 36 + 2;
  b.height = 12 + 2;
  b.pixels.assign(size_t(b.width) * size_t(b.height), 0);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 36; ++x)
      if (rows[y][x] == '#') b.pixels[size_t(y + 1) * size_t(b.width) + size_t(x + 1)] = 0xF80000;
  return b;
}

struct Fixture {
  PixelBuffer screen = GameLikeScreen(kWidth, kHeight, 12345);
  lumo::PictureTemplate picture;
  lumo::TextTemplate text;
  lumo::SearchRegion region{1, 1, kWidth, kHeight};

  Fixture() {
    // A 53 x 25 cut of another screen of the same kind: absent here.
    // Taken from the terrain, not from inside a flat panel, so that it occurs
    // only where it is put.
    const PixelBuffer other = GameLikeScreen(kWidth, kHeight, 777);
    PixelBuffer cut;
    for (int32_t top = 301;; top += 25) {
      cut = lumo::CopyBox(other, lumo::ImageBox{401, top, 53, 25});
      int32_t flatRows = 0;
      for (int32_t y = 0; y < 25; ++y) {
        int32_t changes = 0;
        for (int32_t x = 1; x < 53; ++x) changes += cut.at(x, y) != cut.at(x - 1, y);
        flatRows += changes < 30;
      }
      if (flatRows == 0) break;
      if (top > kHeight - 60) std::abort();
    }
    for (uint32_t& p : cut.pixels)
      if (p == 0) p = 0x080808;  // black is the mask: keep the whole cut
    if (!lumo::BuildPictureTemplateFromPixels(picture, cut, 0, 1) || picture.tolerance != 8) std::abort();
    if (!lumo::BuildGlyphTemplate(GlyphDrawing(), 0x0000FF, text)) std::abort();
    SelfCheck(cut);
  }

  // The misses must be misses of working searches: pasted into a copy of
  // the screen, the template and the text are found where they were put.
  void SelfCheck(const PixelBuffer& cut) const {
    PixelBuffer copy = screen;
    for (int32_t y = 0; y < cut.height; ++y)
      for (int32_t x = 0; x < cut.width; ++x)
        copy.pixels[size_t(300 + y) * size_t(kWidth) + size_t(500 + x)] = cut.at(x, y);
    lumo::MatchPoint m;
    if (!lumo::SearchPicture(copy, picture, region, kScanOrder, m) ||
        m.x != 500 + picture.centre.x || m.y != 300 + picture.centre.y) {
      std::fprintf(stderr, "picture self-check failed: %d %d\n", m.x, m.y);
      std::abort();
    }
    const PixelBuffer glyph = GlyphDrawing();
    const uint32_t ink = lumo::ColourToPixel(kInkRef);
    for (uint32_t anyColour : {ink, 0x0000F8u}) {
      copy = screen;
      for (int32_t y = 0; y < glyph.height; ++y)
        for (int32_t x = 0; x < glyph.width; ++x)
          copy.pixels[size_t(200 + y) * size_t(kWidth) + size_t(100 + x)] =
              glyph.at(x, y) != 0 ? anyColour : 0x101010;
      const int32_t colour = anyColour == ink ? int32_t(kInkRef) : lumo::kAnyInkColour;
      if (!lumo::SearchText(copy, text, colour, region, kScanOrder, m)) {
        std::fprintf(stderr, "text self-check failed\n");
        std::abort();
      }
    }
  }
};

inline const Fixture& Data() {
  static const Fixture f;
  return f;
}

}  // namespace lumo_bench
