#include "recognition/search.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "recognition/search_kernels.h"

namespace lumo {

namespace {

// Rings around the middle of the inclusive rectangle [a, A] x [b, B], the
// nearest first (Chebyshev distance d = 0, 1, ...). Each ring is visited as:
// its top row left to right, its bottom row left to right, its left column
// top to bottom, its right column top to bottom (corners belong to the
// rows). Only the part inside the visible rectangle [va, VA] x [vb, VB] is
// handed out, and rings that miss it entirely are skipped without a visit.
// row(r, from, to) and column(c, from, to) get inclusive ranges and return
// true to stop.
template <typename Row, typename Column>
bool RingsOutward(int64_t a, int64_t A, int64_t b, int64_t B, int64_t va, int64_t VA, int64_t vb,
                  int64_t VB, Row row, Column column) {
  va = std::max(va, a);
  VA = std::min(VA, A);
  vb = std::max(vb, b);
  VB = std::min(VB, B);
  if (va > VA || vb > VB) return false;
  const int64_t m = a + (A - a) / 2;
  const int64_t n = b + (B - b) / 2;
  const int64_t dmin = std::max({int64_t(0), va - m, m - VA, vb - n, n - VB});
  const int64_t dmax = std::max({VA - m, m - va, VB - n, n - vb});
  for (int64_t d = dmin; d <= dmax; ++d) {
    const int64_t c0 = std::max(va, m - d), c1 = std::min(VA, m + d);
    if (n - d >= vb && n - d <= VB && c0 <= c1 && row(n - d, c0, c1)) return true;
    if (d > 0 && n + d >= vb && n + d <= VB && c0 <= c1 && row(n + d, c0, c1)) return true;
    if (d == 0) continue;
    const int64_t r0 = std::max(vb, n - d + 1), r1 = std::min(VB, n + d - 1);
    if (r0 > r1) continue;
    if (m - d >= va && m - d <= VA && column(m - d, r0, r1)) return true;
    if (m + d >= va && m + d <= VA && column(m + d, r0, r1)) return true;
  }
  return false;
}

// A picture template reduced to what the hot loops need, checked so that no
// position inside the safe area can read outside the buffer.
struct PreparedLine {
  int64_t offset = 0;  // from the box origin to the segment's first pixel
  int64_t step = 1;    // 1 along a row, the buffer width along a column
  const uint32_t* pixels = nullptr;
  int32_t count = 0;
};

}  // namespace

bool PictureSearchPossible(const PictureTemplate& tpl, int32_t scanOrder) {
  return scanOrder >= 1 && scanOrder <= 6 && tpl.pixels.pixels.size() >= 2;
}

bool SearchPicture(const PixelBuffer& buffer, const PictureTemplate& tpl,
                   const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match) {
  match = MatchPoint{0, 0};
  if (!PictureSearchPossible(tpl, scanOrder) || !buffer.consistent()) return false;
  int32_t kcKey = 0, krKey = 0;
  if (!TemplateKeyPosition(tpl, kcKey, krKey)) return false;
  const int64_t w = int64_t(tpl.extent.right) + 1;
  const int64_t h = int64_t(tpl.extent.bottom) + 1;
  const int64_t kc = kcKey, kr = krKey;
  if (w < 1 || h < 1 || kc < 1 || kc > w || kr < 1 || kr > h) return false;
  if (tpl.tolerance < 0) return false;  // nothing is ever within a negative tolerance
  const uint32_t tol = uint32_t(std::min(tpl.tolerance, 255));
  const LineSample& keyLine = tpl.lines.front();
  if (keyLine.start < 1 || size_t(keyLine.start) > keyLine.pixels.size()) return false;
  const uint32_t key = keyLine.pixels[size_t(keyLine.start) - 1];

  const int64_t C = buffer.width, R = buffer.height;
  const auto near = kernels::ActiveKernels().findNear;
  std::vector<PreparedLine> lines;
  lines.reserve(tpl.lines.size());
  for (const LineSample& line : tpl.lines) {
    if (line.span == 0) continue;
    const int64_t along = tpl.linesAreColumns ? h : w;
    const int64_t across = tpl.linesAreColumns ? w : h;
    if (line.index < 1 || line.index > across || line.start < 1 || line.span < 0 ||
        int64_t(line.start) + line.span - 1 > along ||
        int64_t(line.start) - 1 + line.span > int64_t(line.pixels.size()))
      return false;
    PreparedLine p;
    p.pixels = line.pixels.data() + (line.start - 1);
    p.count = line.span;
    if (tpl.linesAreColumns) {
      p.offset = int64_t(line.start) * C + line.index;
      p.step = C;
    } else {
      p.offset = int64_t(line.index) * C + line.start;
      p.step = 1;
    }
    lines.push_back(p);
  }

  // Candidate key positions, 0-based: c in [kc, C1], r in [kr, R1], from
  // the region. Only those whose box lies inside the buffer are tested; the
  // box of (c, r) covers columns c - kc + 1 .. c - kc + w.
  const int64_t C1 = int64_t(afterCapture.width) - w + 1 + kc;
  const int64_t R1 = int64_t(afterCapture.height) - h + 1 + kr;
  const int64_t cMax = C - 1 + kc - w;
  const int64_t rMax = R - 1 + kr - h;
  if (C1 < kc || R1 < kr || cMax < kc || rMax < kr) return false;

  const uint32_t* const data = buffer.pixels.data();
  const uint32_t mask = tpl.mask;
  int64_t foundC = 0, foundR = 0;

  auto verify = [&](int64_t c, int64_t r) {
    const uint32_t* origin = data + (r - kr) * C + (c - kc);
    for (const PreparedLine& line : lines) {
      const uint32_t* b = origin + line.offset;
      for (int32_t i = 0; i < line.count; ++i, b += line.step) {
        const uint32_t t = line.pixels[i];
        if (t != mask && !kernels::NearWord(t, *b, tol)) return false;
      }
    }
    foundC = c;
    foundR = r;
    return true;
  };
  // Along row r, columns [from, to): the key scan, then verification.
  auto walkRow = [&](int64_t r, int64_t from, int64_t to) {
    if (r < kr || r > rMax) return false;
    from = std::max(from, kc);
    to = std::min(to, cMax + 1);
    const uint32_t* row = data + r * C;
    for (int64_t c = from; c < to; ++c) {
      c += near(row + c, to - c, key, tol);
      if (c < to && verify(c, r)) return true;
    }
    return false;
  };
  // Down column c, rows [from, to).
  auto walkColumn = [&](int64_t c, int64_t from, int64_t to) {
    if (c < kc || c > cMax) return false;
    from = std::max(from, kr);
    to = std::min(to, rMax + 1);
    for (int64_t r = from; r < to; ++r)
      if (kernels::NearWord(data[r * C + c], key, tol) && verify(c, r)) return true;
    return false;
  };

  bool found = false;
  switch (scanOrder) {
    case kScanRowsDown:
      for (int64_t r = kr; r <= std::min(R1, rMax) && !found; ++r) found = walkRow(r, kc, C1);
      break;
    case kScanRowsUp:
      for (int64_t r = std::min(R1, rMax); r >= kr && !found; --r) found = walkRow(r, kc, C1);
      break;
    // Column orders give the same answer as walking the columns (c from kc
    // to C1, rows kr up to but excluding R1), but read the buffer row by
    // row: the winner is the accepted position with the least (greatest)
    // column, and among those the least row. Each row only looks at columns
    // that could still beat the best so far.
    case kScanColumnsRight: {
      const int64_t rEnd = std::min(R1 - 1, rMax);
      int64_t bestC = std::min(C1, cMax) + 1, bestR = 0;
      for (int64_t r = kr; r <= rEnd; ++r)
        if (walkRow(r, kc, bestC)) {
          bestC = foundC;
          bestR = r;
          found = true;
        }
      foundC = bestC;
      foundR = bestR;
      break;
    }
    case kScanColumnsLeft: {
      const int64_t rEnd = std::min(R1 - 1, rMax), cEnd = std::min(C1, cMax);
      int64_t bestC = kc - 1, bestR = 0;
      for (int64_t r = kr; r <= rEnd; ++r)
        for (int64_t from = bestC + 1; from <= cEnd && walkRow(r, from, cEnd + 1);) {
          bestC = foundC;  // the last accepted position of this row wins
          bestR = r;
          found = true;
          from = foundC + 1;
        }
      foundC = bestC;
      foundR = bestR;
      break;
    }
    case kScanRingsInward: {
      // The shrinking rectangle of pass p is a function of p: each side moves
      // inward by one per pass until it crosses its far limit, then rests at
      // the swapped ends. Passes that touch no testable position are skipped
      // in one jump to the next pass that can (a side entering the testable
      // area, or a side coming to rest); they would test nothing.
      const int64_t cRest = C1 - kc + 1, rRest = R1 - kr + 1;
      for (int64_t p = 0;;) {
        const bool cRests = p >= cRest, rRests = p >= rRest;
        const int64_t c0 = cRests ? C1 : kc + p, c1 = cRests ? kc : C1 - p;
        const int64_t r0 = rRests ? R1 : kr + p, r1 = rRests ? kr : R1 - p;
        if (c0 > c1 && r0 > r1) break;
        auto rowTouches = [&](int64_t r) {
          return r >= kr && r <= rMax && std::max(c0, kc) < std::min(c1, cMax + 1);
        };
        auto columnTouches = [&](int64_t c) {
          return c >= kc && c <= cMax && std::max(r0, kr) < std::min(r1, rMax + 1);
        };
        const bool touches =
            rowTouches(r0) || rowTouches(r1) || columnTouches(c0) || columnTouches(c1);
        if (touches && (walkRow(r0, c0, c1) || walkRow(r1, c0, c1) || walkColumn(c0, r0, r1) ||
                        walkColumn(c1, r0, r1))) {
          found = true;
          break;
        }
        if (cRests && rRests) break;  // every later pass would repeat this one
        int64_t next = p + 1;
        if (!touches) {
          next = INT64_MAX;
          for (int64_t t : {R1 - rMax, C1 - cMax, cRest, rRest})
            if (t > p) next = std::min(next, t);
        }
        p = next;
      }
      break;
    }
    case kScanRingsOutward:
      found = RingsOutward(
          kc, C1, kr, R1, kc, cMax, kr, rMax,
          [&](int64_t r, int64_t from, int64_t to) { return walkRow(r, from, to + 1); },
          [&](int64_t c, int64_t from, int64_t to) { return walkColumn(c, from, to + 1); });
      break;
    default:
      break;
  }
  if (!found) return false;
  // Window coordinates may wrap for absurd regions; they never index memory.
  match.x = int32_t(uint32_t(int64_t(afterCapture.x) + tpl.centre.x + (foundC - kc)));
  match.y = int32_t(uint32_t(int64_t(afterCapture.y) + tpl.centre.y + (foundR - kr)));
  return true;
}

bool GlyphSearch(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                 const SearchRegion& area, int32_t scanOrder, MatchPoint& match) {
  const int64_t C = buffer.width, R = buffer.height;
  if (!buffer.consistent() || tpl.points.empty()) return false;
  if (area.x >= C || area.y >= R) return false;
  const int64_t TW = tpl.size.width, TH = tpl.size.height;
  // Points outside the template's size would reach past the areas below.
  for (const GlyphPoint& p : tpl.points)
    if (p.x < 1 || p.x > TW || p.y < 1 || p.y > TH) return false;

  const int64_t x0 = std::max<int64_t>(area.x, 1);
  const int64_t y0 = std::max<int64_t>(area.y, 1);
  int64_t width = area.width, height = area.height;
  if (x0 + width > C || width < 1) width = C - x0;
  if (y0 + height > R || height < 1) height = R - y0;
  const int64_t x1 = x0 + width - TW - 2;
  const int64_t y1 = y0 + height - TH - 2;

  // Points as offsets from the candidate, in the order they are tested:
  // first, last, second, second-to-last, ... inward from both ends.
  struct Probe {
    int64_t offset;
    bool ink;
  };
  std::vector<Probe> probes;
  probes.reserve(tpl.points.size());
  auto addProbe = [&](const GlyphPoint& p) {
    probes.push_back(Probe{(int64_t(p.y) - 1) * C + (p.x - 1), p.ink != 0});
  };
  for (int64_t i = 0, e = int64_t(tpl.points.size()) - 1; i <= e; ++i, --e) {
    addProbe(tpl.points[size_t(i)]);
    if (i != e) addProbe(tpl.points[size_t(e)]);
  }
  const GlyphPoint* firstInk = nullptr;
  for (const GlyphPoint& p : tpl.points)
    if (p.ink != 0) {
      firstInk = &p;
      break;
    }
  const bool anyColour = inkColour == kAnyInkColour;
  match = MatchPoint{0, 0};
  if (x1 < x0 || y1 < y0) return false;
  if (firstInk == nullptr && anyColour) return false;  // no colour to take: nothing can match
  const uint32_t fixedKey = ColourToPixel(uint32_t(inkColour));
  const uint32_t* const data = buffer.pixels.data();
  const kernels::KernelSet& set = kernels::ActiveKernels();
  const int64_t firstOffset =
      firstInk ? (int64_t(firstInk->y) - 1) * C + (firstInk->x - 1) : 0;

  // A second ink point far from the first: with any colour, a candidate is
  // worth testing only where the two show the same word.
  const GlyphPoint* pairInk = nullptr;
  if (firstInk != nullptr) {
    int64_t best = 0;
    for (const GlyphPoint& p : tpl.points) {
      const int64_t d = std::abs(int64_t(p.x) - firstInk->x) + std::abs(int64_t(p.y) - firstInk->y);
      if (p.ink != 0 && d > best) {
        best = d;
        pairInk = &p;
      }
    }
  }
  const int64_t pairOffset = pairInk ? (int64_t(pairInk->y) - 1) * C + (pairInk->x - 1) : 0;
  // And a background point, which must then show a different word.
  const GlyphPoint* background = nullptr;
  for (const GlyphPoint& p : tpl.points)
    if (p.ink == 0) {
      background = &p;
      break;
    }
  const int64_t backgroundOffset =
      background ? (int64_t(background->y) - 1) * C + (background->x - 1) : 0;

  int64_t foundK = 0, foundJ = 0;
  auto test = [&](int64_t k, int64_t j) {
    const uint32_t* base = data + j * C + k;
    const uint32_t key = anyColour ? base[firstOffset] : fixedKey;
    for (const Probe& p : probes)
      if ((base[p.offset] == key) != p.ink) return false;
    foundK = k;
    foundJ = j;
    return true;
  };
  // Row j, candidates k in [from, to], with the cheapest filter that any
  // accepted candidate must pass.
  auto row = [&](int64_t j, int64_t from, int64_t to) {
    const uint32_t* base = data + j * C;
    const int64_t n = to - from + 1;
    if (firstInk == nullptr) {
      for (int64_t k = from; k <= to; ++k)
        if (test(k, j)) return true;
      return false;
    }
    const uint32_t* a = base + from + firstOffset;
    if (!anyColour) {
      for (int64_t i = 0; i < n; ++i) {
        i += set.findEqual(a + i, n - i, fixedKey);
        if (i < n && test(from + i, j)) return true;
      }
    } else if (pairInk != nullptr && background != nullptr) {
      const uint32_t* b = base + from + pairOffset;
      const uint32_t* c = base + from + backgroundOffset;
      for (int64_t i = 0; i < n; ++i) {
        i += set.findEqualPairUnlike(a + i, b + i, c + i, n - i);
        if (i < n && test(from + i, j)) return true;
      }
    } else if (pairInk != nullptr) {
      const uint32_t* b = base + from + pairOffset;
      for (int64_t i = 0; i < n; ++i) {
        i += set.findEqualPair(a + i, b + i, n - i);
        if (i < n && test(from + i, j)) return true;
      }
    } else {
      for (int64_t k = from; k <= to; ++k)
        if (test(k, j)) return true;
    }
    return false;
  };
  auto column = [&](int64_t k, int64_t from, int64_t to) {
    for (int64_t j = from; j <= to; ++j)
      if (test(k, j)) return true;
    return false;
  };

  bool found = false;
  switch (scanOrder) {
    case kScanRowsUp:
      for (int64_t j = y1; j >= y0 && !found; --j) found = row(j, x0, x1);
      break;
    // Column orders read row by row, as for pictures: least (greatest) k
    // wins, then least j.
    case kScanColumnsRight: {
      int64_t bestK = x1 + 1, bestJ = 0;
      for (int64_t j = y0; j <= y1; ++j)
        if (bestK > x0 && row(j, x0, bestK - 1)) {
          bestK = foundK;
          bestJ = j;
          found = true;
        }
      foundK = bestK;
      foundJ = bestJ;
      break;
    }
    case kScanColumnsLeft: {
      int64_t bestK = x0 - 1, bestJ = 0;
      for (int64_t j = y0; j <= y1; ++j)
        for (int64_t from = bestK + 1; from <= x1 && row(j, from, x1);) {
          bestK = foundK;
          bestJ = j;
          found = true;
          from = foundK + 1;
        }
      foundK = bestK;
      foundJ = bestJ;
      break;
    }
    case kScanRingsInward:
      for (int64_t a = x0, A = x1, b = y0, B = y1; a <= A && b <= B && !found;
           ++a, --A, ++b, --B) {
        for (int64_t k = a; k <= A && !found; ++k) found = test(k, b) || test(k, B);
        for (int64_t j = b; j <= B && !found; ++j) found = test(a, j) || test(A, j);
      }
      break;
    case kScanRingsOutward:
      found = RingsOutward(x0, x1, y0, y1, x0, x1, y0, y1, row, column);
      break;
    default:  // 1, and every order outside the known ones
      for (int64_t j = y0; j <= y1 && !found; ++j) found = row(j, x0, x1);
      break;
  }
  if (!found) return false;
  match.x = int32_t(foundK + 1 + tpl.centre.x);
  match.y = int32_t(foundJ + 1 + tpl.centre.y);
  return true;
}

bool SearchText(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match) {
  if (!GlyphSearch(buffer, tpl, inkColour, SearchRegion{}, scanOrder, match)) return false;
  match.x = int32_t(uint32_t(int64_t(match.x) + afterCapture.x));
  match.y = int32_t(uint32_t(int64_t(match.y) + afterCapture.y));
  return true;
}

bool FindTextInBuffer(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                      SearchRegion& region, int32_t scanOrder, MatchPoint& match) {
  return GlyphSearch(buffer, tpl, inkColour, region, scanOrder, match);
}

}  // namespace lumo
