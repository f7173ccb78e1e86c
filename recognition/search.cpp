#include "recognition/search.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "recognition/scan_walk.h"
#include "recognition/search_kernels.h"

namespace lumo {

namespace {

// A picture template's line reduced to what the hot loops need: where its
// pixels lie from the box origin, and the pixels to compare.
struct PreparedLine {
  int64_t offset = 0;  // from the box origin to the segment's first pixel
  int64_t step = 1;    // 1 along a row, the row stride along a column
  const uint32_t* pixels = nullptr;
  int32_t count = 0;
};

// A picture template checked and prepared for one buffer, so that no
// position inside the testable area can read outside the buffer.
struct PreparedPicture {
  int64_t width = 0;       // the template's box
  int64_t height = 0;
  int64_t keyColumn = 0;   // the key pixel inside the box, 1-based
  int64_t keyRow = 0;
  uint32_t key = 0;
  uint32_t tolerance = 0;
  std::vector<PreparedLine> lines;
};

bool PreparePicture(const PictureTemplate& tpl, int64_t stride, PreparedPicture& picture) {
  int32_t keyColumn = 0, keyRow = 0;
  if (!TemplateKeyPosition(tpl, keyColumn, keyRow)) return false;
  const int64_t width = int64_t(tpl.extent.right) + 1;
  const int64_t height = int64_t(tpl.extent.bottom) + 1;
  if (width < 1 || height < 1 || keyColumn < 1 || keyColumn > width || keyRow < 1 ||
      keyRow > height)
    return false;
  if (tpl.tolerance < 0) return false;  // nothing is ever within a negative tolerance
  const LineSample& keyLine = tpl.lines.front();
  if (keyLine.start < 1 || size_t(keyLine.start) > keyLine.pixels.size()) return false;
  picture.width = width;
  picture.height = height;
  picture.keyColumn = keyColumn;
  picture.keyRow = keyRow;
  picture.key = keyLine.pixels[size_t(keyLine.start) - 1];
  picture.tolerance = uint32_t(std::min(tpl.tolerance, 255));

  const int64_t along = tpl.linesAreColumns ? height : width;
  const int64_t across = tpl.linesAreColumns ? width : height;
  picture.lines.clear();
  picture.lines.reserve(tpl.lines.size());
  for (const LineSample& line : tpl.lines) {
    if (line.span == 0) continue;
    if (line.index < 1 || line.index > across || line.start < 1 || line.span < 0 ||
        int64_t(line.start) + line.span - 1 > along ||
        int64_t(line.start) - 1 + line.span > int64_t(line.pixels.size()))
      return false;
    PreparedLine prepared;
    prepared.pixels = line.pixels.data() + (line.start - 1);
    prepared.count = line.span;
    if (tpl.linesAreColumns) {
      prepared.offset = int64_t(line.start) * stride + line.index;
      prepared.step = stride;
    } else {
      prepared.offset = int64_t(line.index) * stride + line.start;
      prepared.step = 1;
    }
    picture.lines.push_back(prepared);
  }
  return true;
}

// Tests key positions (0-based buffer column and row of the key pixel) for
// the scan walk: along a row the SSE2 key scan finds the next position whose
// key pixel is near, and only there are the template's lines compared.
class PictureScan {
 public:
  PictureScan(const PixelView& view, const PreparedPicture& picture, uint32_t mask)
      : picture_(picture),
        data_(view.pixels),
        stride_(view.stride),
        mask_(mask),
        findNear_(kernels::ActiveKernels().findNear) {}

  bool Row(int64_t row, int64_t firstColumn, int64_t lastColumn, int64_t& hitColumn) {
    const uint32_t* pixels = data_ + row * stride_;
    const int64_t end = lastColumn + 1;
    for (int64_t column = firstColumn; column < end; ++column) {
      column += findNear_(pixels + column, end - column, picture_.key, picture_.tolerance);
      if (column < end && Matches(column, row)) {
        hitColumn = column;
        return true;
      }
    }
    return false;
  }

  bool Column(int64_t column, int64_t firstRow, int64_t lastRow, int64_t& hitRow) {
    for (int64_t row = firstRow; row <= lastRow; ++row)
      if (kernels::NearWord(data_[row * stride_ + column], picture_.key,
                            picture_.tolerance) &&
          Matches(column, row)) {
        hitRow = row;
        return true;
      }
    return false;
  }

 private:
  // Every kept template pixel within the tolerance, stopping at the first
  // that is not.
  bool Matches(int64_t column, int64_t row) const {
    const uint32_t* origin =
        data_ + (row - picture_.keyRow) * stride_ + (column - picture_.keyColumn);
    for (const PreparedLine& line : picture_.lines) {
      const uint32_t* pixel = origin + line.offset;
      for (int32_t index = 0; index < line.count; ++index, pixel += line.step) {
        const uint32_t wanted = line.pixels[index];
        if (wanted != mask_ && !kernels::NearWord(wanted, *pixel, picture_.tolerance))
          return false;
      }
    }
    return true;
  }

  const PreparedPicture& picture_;
  const uint32_t* const data_;
  const int64_t stride_;
  const uint32_t mask_;
  int64_t (*const findNear_)(const uint32_t*, int64_t, uint32_t, uint32_t);
};

// A glyph template's points as offsets from the candidate, with the points
// the row filters use.
struct PreparedGlyph {
  struct Probe {
    int64_t offset;
    bool ink;
  };
  // In the order they are tested: first, last, second, second-to-last, ...
  // inward from both ends.
  std::vector<Probe> probes;
  bool hasInk = false;         // some point is ink
  int64_t firstInkOffset = 0;  // the first ink point
  bool hasPair = false;        // an ink point far from the first
  int64_t pairOffset = 0;
  bool hasBackground = false;  // the first background point
  int64_t backgroundOffset = 0;
};

PreparedGlyph PrepareGlyph(const TextTemplate& tpl, int64_t stride) {
  PreparedGlyph glyph;
  auto offsetOf = [&](const GlyphPoint& point) {
    return (int64_t(point.y) - 1) * stride + (point.x - 1);
  };
  glyph.probes.reserve(tpl.points.size());
  for (int64_t frontIndex = 0, backIndex = int64_t(tpl.points.size()) - 1;
       frontIndex <= backIndex; ++frontIndex, --backIndex) {
    const GlyphPoint& front = tpl.points[size_t(frontIndex)];
    glyph.probes.push_back({offsetOf(front), front.ink != 0});
    if (frontIndex == backIndex) break;
    const GlyphPoint& back = tpl.points[size_t(backIndex)];
    glyph.probes.push_back({offsetOf(back), back.ink != 0});
  }
  const GlyphPoint* firstInk = nullptr;
  for (const GlyphPoint& point : tpl.points)
    if (point.ink != 0) {
      firstInk = &point;
      break;
    }
  if (firstInk != nullptr) {
    glyph.hasInk = true;
    glyph.firstInkOffset = offsetOf(*firstInk);
    // With any colour a candidate is worth testing only where the first ink
    // point and the one farthest from it show the same word.
    int64_t farthest = 0;
    for (const GlyphPoint& point : tpl.points) {
      const int64_t distance =
          std::abs(int64_t(point.x) - firstInk->x) + std::abs(int64_t(point.y) - firstInk->y);
      if (point.ink != 0 && distance > farthest) {
        farthest = distance;
        glyph.hasPair = true;
        glyph.pairOffset = offsetOf(point);
      }
    }
  }
  // And a background point, which must then show a different word.
  for (const GlyphPoint& point : tpl.points)
    if (point.ink == 0) {
      glyph.hasBackground = true;
      glyph.backgroundOffset = offsetOf(point);
      break;
    }
  return glyph;
}

// Tests candidates (0-based buffer column and row of the glyph's top-left
// corner) for the scan walk. Along a row the cheapest filter that any
// accepted candidate must pass finds the next one worth the full test.
class GlyphScan {
 public:
  GlyphScan(const PixelView& view, const PreparedGlyph& glyph, int32_t inkColour)
      : glyph_(glyph),
        data_(view.pixels),
        stride_(view.stride),
        anyColour_(inkColour == kAnyInkColour),
        fixedKey_(ColourToPixel(uint32_t(inkColour))),
        kernels_(kernels::ActiveKernels()) {}

  bool Row(int64_t row, int64_t firstColumn, int64_t lastColumn, int64_t& hitColumn) {
    const uint32_t* base = data_ + row * stride_ + firstColumn;
    const int64_t count = lastColumn - firstColumn + 1;
    const uint32_t* firstInk = base + glyph_.firstInkOffset;
    const uint32_t* pair = base + glyph_.pairOffset;
    const uint32_t* background = base + glyph_.backgroundOffset;
    for (int64_t at = 0; at < count; ++at) {
      if (!glyph_.hasInk) {
        // No filter: every candidate gets the full test.
      } else if (!anyColour_) {
        at += kernels_.findEqual(firstInk + at, count - at, fixedKey_);
      } else if (glyph_.hasPair && glyph_.hasBackground) {
        at += kernels_.findEqualPairUnlike(firstInk + at, pair + at, background + at, count - at);
      } else if (glyph_.hasPair) {
        at += kernels_.findEqualPair(firstInk + at, pair + at, count - at);
      }
      if (at < count && Matches(firstColumn + at, row)) {
        hitColumn = firstColumn + at;
        return true;
      }
    }
    return false;
  }

  bool Column(int64_t column, int64_t firstRow, int64_t lastRow, int64_t& hitRow) {
    for (int64_t row = firstRow; row <= lastRow; ++row)
      if (Matches(column, row)) {
        hitRow = row;
        return true;
      }
    return false;
  }

 private:
  // Every ink point shows the key word and every background point another.
  bool Matches(int64_t column, int64_t row) const {
    const uint32_t* base = data_ + row * stride_ + column;
    const uint32_t key = anyColour_ ? base[glyph_.firstInkOffset] : fixedKey_;
    for (const PreparedGlyph::Probe& probe : glyph_.probes)
      if ((base[probe.offset] == key) != probe.ink) return false;
    return true;
  }

  const PreparedGlyph& glyph_;
  const uint32_t* const data_;
  const int64_t stride_;
  const bool anyColour_;
  const uint32_t fixedKey_;
  const kernels::KernelSet& kernels_;
};

}  // namespace

bool PictureSearchPossible(const PictureTemplate& tpl, int32_t scanOrder) {
  return scanOrder >= kScanRowsDown && scanOrder <= kScanRingsOutward &&
         tpl.pixels.pixels.size() >= 2;
}

bool SearchPicture(const PixelBuffer& buffer, const PictureTemplate& tpl,
                   const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match) {
  return SearchPicture(PixelView(buffer), tpl, afterCapture, scanOrder, match);
}

bool SearchPicture(const PixelView& buffer, const PictureTemplate& tpl,
                   const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match) {
  match = MatchPoint{0, 0};
  if (!PictureSearchPossible(tpl, scanOrder) || !buffer.consistent()) return false;
  PreparedPicture picture;
  if (!PreparePicture(tpl, buffer.stride, picture)) return false;

  // Candidate key positions, 0-based, from the region; only those whose box
  // lies inside the buffer are tested. The box of (column, row) covers
  // columns column - keyColumn + 1 .. column - keyColumn + width.
  ScanArea area;
  area.firstColumn = picture.keyColumn;
  area.firstRow = picture.keyRow;
  area.lastColumn = int64_t(afterCapture.width) - picture.width + 1 + picture.keyColumn;
  area.lastRow = int64_t(afterCapture.height) - picture.height + 1 + picture.keyRow;
  area.lastTestableColumn = int64_t(buffer.width) - 1 + picture.keyColumn - picture.width;
  area.lastTestableRow = int64_t(buffer.height) - 1 + picture.keyRow - picture.height;

  PictureScan scan(buffer, picture, tpl.mask);
  ScanHit hit;
  if (!WalkScanOrder(scanOrder, area, kPictureScanRules, scan, hit)) return false;
  // Window coordinates may wrap for absurd regions; they never index memory.
  match.x = int32_t(uint32_t(int64_t(afterCapture.x) + tpl.centre.x + (hit.column - picture.keyColumn)));
  match.y = int32_t(uint32_t(int64_t(afterCapture.y) + tpl.centre.y + (hit.row - picture.keyRow)));
  return true;
}

bool GlyphSearch(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                 const SearchRegion& area, int32_t scanOrder, MatchPoint& match) {
  if (!buffer.consistent()) return false;
  return GlyphSearch(PixelView(buffer), tpl, inkColour, area, scanOrder, match);
}

bool GlyphSearch(const PixelView& buffer, const TextTemplate& tpl, int32_t inkColour,
                 const SearchRegion& area, int32_t scanOrder, MatchPoint& match) {
  const int64_t bufferWidth = buffer.width, bufferHeight = buffer.height;
  if (!buffer.consistent() || tpl.points.empty()) return false;
  if (area.x >= bufferWidth || area.y >= bufferHeight) return false;
  // Points outside the template's size would reach past the candidates below.
  for (const GlyphPoint& point : tpl.points)
    if (point.x < 1 || point.x > tpl.size.width || point.y < 1 || point.y > tpl.size.height)
      return false;

  // Candidate top-left corners, 0-based; the glyph's box keeps a pixel off
  // the buffer's edges.
  const int64_t firstColumn = std::max<int64_t>(area.x, 1);
  const int64_t firstRow = std::max<int64_t>(area.y, 1);
  int64_t width = area.width, height = area.height;
  if (firstColumn + width > bufferWidth || width < 1) width = bufferWidth - firstColumn;
  if (firstRow + height > bufferHeight || height < 1) height = bufferHeight - firstRow;
  ScanArea candidates;
  candidates.firstColumn = firstColumn;
  candidates.firstRow = firstRow;
  candidates.lastColumn = firstColumn + width - tpl.size.width - 2;
  candidates.lastRow = firstRow + height - tpl.size.height - 2;
  candidates.lastTestableColumn = candidates.lastColumn;
  candidates.lastTestableRow = candidates.lastRow;

  // A player's template of a recoloured text looks for its own colour
  // wherever a routine asks for the colour the game used to draw.
  if (tpl.recoloured && inkColour != kAnyInkColour) inkColour = int32_t(tpl.recolouredInk);
  const PreparedGlyph glyph = PrepareGlyph(tpl, buffer.stride);
  match = MatchPoint{0, 0};
  if (!glyph.hasInk && inkColour == kAnyInkColour) return false;  // no colour to take
  GlyphScan scan(buffer, glyph, inkColour);
  ScanHit hit;
  if (!WalkScanOrder(scanOrder, candidates, kGlyphScanRules, scan, hit)) return false;
  match.x = int32_t(hit.column + 1 + tpl.centre.x);
  match.y = int32_t(hit.row + 1 + tpl.centre.y);
  return true;
}

bool SearchText(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match) {
  if (!buffer.consistent()) return false;
  return SearchText(PixelView(buffer), tpl, inkColour, afterCapture, scanOrder, match);
}

bool SearchText(const PixelView& buffer, const TextTemplate& tpl, int32_t inkColour,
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

bool FindTextInBuffer(const PixelView& buffer, const TextTemplate& tpl, int32_t inkColour,
                      SearchRegion& region, int32_t scanOrder, MatchPoint& match) {
  return GlyphSearch(buffer, tpl, inkColour, region, scanOrder, match);
}

}  // namespace lumo
