// Plain, slow restatements of the scan orders and match tests, used to check
// the fast searches position by position on many small random cases.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "recognition/picture_template.h"
#include "recognition/pixel_buffer.h"
#include "recognition/search.h"
#include "recognition/text_template.h"

namespace lumo_test {

struct Pos {
  int64_t c;
  int64_t r;
};

// Rings around the middle of [a, A] x [b, B], nearest first: top row, bottom
// row, left column, right column of each ring.
inline std::vector<Pos> RingsOutwardPositions(int64_t a, int64_t A, int64_t b, int64_t B) {
  std::vector<Pos> out;
  if (a > A || b > B) return out;
  const int64_t m = a + (A - a) / 2, n = b + (B - b) / 2;
  auto add = [&](int64_t c, int64_t r) {
    if (c >= a && c <= A && r >= b && r <= B) out.push_back({c, r});
  };
  for (int64_t d = 0; d <= (A - a) + (B - b) + 1; ++d) {
    for (int64_t c = m - d; c <= m + d; ++c) add(c, n - d);
    if (d == 0) continue;
    for (int64_t c = m - d; c <= m + d; ++c) add(c, n + d);
    for (int64_t r = n - d + 1; r <= n + d - 1; ++r) add(m - d, r);
    for (int64_t r = n - d + 1; r <= n + d - 1; ++r) add(m + d, r);
  }
  return out;
}

inline bool Near(uint32_t a, uint32_t b, int32_t tol) {
  for (int shift : {0, 8, 16}) {
    const int32_t d = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
    if (d > tol || -d > tol) return false;
  }
  return true;
}

inline bool ReferenceFindPicture(const lumo::PixelBuffer& buf, const lumo::PictureTemplate& tpl,
                                 const lumo::SearchRegion& region, int32_t order,
                                 lumo::MatchPoint& match) {
  match = {0, 0};
  if (order < 1 || order > 6 || tpl.pixels.pixels.size() < 2 || tpl.lines.empty()) return false;
  const auto& first = tpl.lines[0];
  const int64_t kc = tpl.linesAreColumns ? first.index : first.start;
  const int64_t kr = tpl.linesAreColumns ? first.start : first.index;
  const int64_t w = tpl.extent.right + 1, h = tpl.extent.bottom + 1;
  const int64_t C = buf.width, R = buf.height;
  const int64_t C1 = region.width - w + 1 + kc, R1 = region.height - h + 1 + kr;
  const uint32_t key = first.pixels[size_t(first.start - 1)];
  if (C1 < kc || R1 < kr) return false;  // no candidate area at all

  std::vector<Pos> walk;
  switch (order) {
    case 1:
      for (int64_t r = kr; r <= R1; ++r)
        for (int64_t c = kc; c < C1; ++c) walk.push_back({c, r});
      break;
    case 2:
      for (int64_t r = R1; r >= kr; --r)
        for (int64_t c = kc; c < C1; ++c) walk.push_back({c, r});
      break;
    case 3:
      for (int64_t c = kc; c <= C1; ++c)
        for (int64_t r = kr; r < R1; ++r) walk.push_back({c, r});
      break;
    case 4:
      for (int64_t c = C1; c >= kc; --c)
        for (int64_t r = kr; r < R1; ++r) walk.push_back({c, r});
      break;
    case 5: {
      int64_t c0 = kc, c1 = C1, r0 = kr, r1 = R1;
      bool cf = false, rf = false;
      for (int guard = 0; guard < 100000; ++guard) {
        if (c0 > c1 && r0 > r1) break;
        for (int64_t c = c0; c < c1; ++c) walk.push_back({c, r0});
        for (int64_t c = c0; c < c1; ++c) walk.push_back({c, r1});
        for (int64_t r = r0; r < r1; ++r) walk.push_back({c0, r});
        for (int64_t r = r0; r < r1; ++r) walk.push_back({c1, r});
        if (cf && rf) break;
        if (!cf) {
          ++c0;
          --c1;
          if (c1 < kc) {
            c0 = C1;
            c1 = kc;
            cf = true;
          }
        }
        if (!rf) {
          ++r0;
          --r1;
          if (r1 < kr) {
            r0 = R1;
            r1 = kr;
            rf = true;
          }
        }
      }
      break;
    }
    case 6:
      walk = RingsOutwardPositions(kc, C1, kr, R1);
      break;
  }
  for (const Pos& p : walk) {
    if (p.c < kc || p.r < kr || p.c - kc + w > C - 1 || p.r - kr + h > R - 1) continue;
    if (!Near(buf.at(int32_t(p.c), int32_t(p.r)), key, tpl.tolerance)) continue;
    bool ok = true;
    for (const auto& line : tpl.lines) {
      for (int32_t q = 0; q < line.span && ok; ++q) {
        const uint32_t t = line.pixels[size_t(line.start - 1 + q)];
        if (t == tpl.mask) continue;
        const int64_t bc = tpl.linesAreColumns ? p.c - kc + line.index : p.c - kc + line.start + q;
        const int64_t br = tpl.linesAreColumns ? p.r - kr + line.start + q : p.r - kr + line.index;
        ok = Near(t, buf.at(int32_t(bc), int32_t(br)), tpl.tolerance);
      }
      if (!ok) break;
    }
    if (ok) {
      match.x = int32_t(region.x + tpl.centre.x + (p.c - kc));
      match.y = int32_t(region.y + tpl.centre.y + (p.r - kr));
      return true;
    }
  }
  return false;
}

inline bool ReferenceGlyphSearch(const lumo::PixelBuffer& buf, const lumo::TextTemplate& tpl,
                                 int32_t ink, const lumo::SearchRegion& area, int32_t order,
                                 lumo::MatchPoint& match) {
  const int64_t C = buf.width, R = buf.height;
  if (C == 0 || tpl.points.empty() || area.x >= C || area.y >= R) return false;
  const int64_t x0 = std::max<int64_t>(area.x, 1), y0 = std::max<int64_t>(area.y, 1);
  int64_t width = area.width, height = area.height;
  if (x0 + width > C || width < 1) width = C - x0;
  if (y0 + height > R || height < 1) height = R - y0;
  const int64_t x1 = x0 + width - tpl.size.width - 2, y1 = y0 + height - tpl.size.height - 2;
  if (order < 1 || order > 6) order = 1;
  std::vector<Pos> walk;
  switch (order) {
    case 1:
      for (int64_t j = y0; j <= y1; ++j)
        for (int64_t k = x0; k <= x1; ++k) walk.push_back({k, j});
      break;
    case 2:
      for (int64_t j = y1; j >= y0; --j)
        for (int64_t k = x0; k <= x1; ++k) walk.push_back({k, j});
      break;
    case 3:
      for (int64_t k = x0; k <= x1; ++k)
        for (int64_t j = y0; j <= y1; ++j) walk.push_back({k, j});
      break;
    case 4:
      for (int64_t k = x1; k >= x0; --k)
        for (int64_t j = y0; j <= y1; ++j) walk.push_back({k, j});
      break;
    case 5:
      for (int64_t a = x0, A = x1, b = y0, B = y1; a <= A && b <= B; ++a, --A, ++b, --B) {
        for (int64_t k = a; k <= A; ++k) {
          walk.push_back({k, b});
          walk.push_back({k, B});
        }
        for (int64_t j = b; j <= B; ++j) {
          walk.push_back({a, j});
          walk.push_back({A, j});
        }
      }
      break;
    case 6:
      walk = RingsOutwardPositions(x0, x1, y0, y1);
      break;
  }
  match = {0, 0};
  const lumo::GlyphPoint* firstInk = nullptr;
  for (const auto& p : tpl.points)
    if (p.ink) {
      firstInk = &p;
      break;
    }
  for (const Pos& p : walk) {
    auto word = [&](const lumo::GlyphPoint& g) {
      return buf.at(int32_t(p.c + g.x - 1), int32_t(p.r + g.y - 1));
    };
    if (ink == -1 && firstInk == nullptr) break;
    const uint32_t key = ink == -1 ? word(*firstInk) : lumo::ColourToPixel(uint32_t(ink));
    bool ok = true;
    for (const auto& g : tpl.points)
      if ((word(g) == key) != (g.ink != 0)) ok = false;
    if (ok) {
      match.x = int32_t(p.c + 1 + tpl.centre.x);
      match.y = int32_t(p.r + 1 + tpl.centre.y);
      return true;
    }
  }
  return false;
}

}  // namespace lumo_test
