#include "recognition/text_template.h"

#include <utility>

namespace lumo {

namespace {

constexpr uint8_t kMarkNone = 0;
constexpr uint8_t kMarkBackground = 1;
constexpr uint8_t kMarkInk = 2;

void BuildFallback(TextTemplate& tpl) {
  tpl.size = TemplateSize{7, 7};
  tpl.centre = TemplateCentre{0, 0};
  tpl.points.clear();
  for (int32_t y = 1; y <= 7; ++y)
    for (int32_t x = 1; x <= 7; ++x) tpl.points.push_back(GlyphPoint{x, y, 0});
  // One ink pixel in the middle, first in the list.
  const size_t middle = size_t(3 * 7 + 3);
  tpl.points[middle].ink = 1;
  std::swap(tpl.points[0], tpl.points[middle]);
}

}  // namespace

ImageBox InkBox(const PixelBuffer& image, uint32_t inkWord) {
  // The crop of a picture template, with "content" meaning "is ink".
  ImageBox box;
  if (!image.consistent()) return box;
  int32_t left = image.width, right = -1, top = image.height, bottom = -1;
  for (int32_t r = 0; r < image.height; ++r)
    for (int32_t c = 0; c < image.width; ++c)
      if (image.at(c, r) == inkWord) {
        if (c < left) left = c;
        if (c > right) right = c;
        if (r < top) top = r;
        bottom = r;
      }
  if (right < 0) return box;
  box.left = left + 1;
  box.top = top + 1;
  box.width = right - left + 1;
  box.height = bottom - top + 1;
  return box;
}

bool BuildGlyphTemplate(const PixelBuffer& image, uint32_t inkColour, TextTemplate& tpl) {
  const uint32_t ink = ColourToPixel(inkColour);
  const ImageBox box = InkBox(image, ink);
  if (box.empty()) {
    BuildFallback(tpl);
    return true;
  }

  const int32_t bw = box.width;
  const int32_t bh = box.height;
  auto isInk = [&](int32_t c, int32_t r) {  // box coordinates, 0-based
    return image.at(box.left - 1 + c, box.top - 1 + r) == ink;
  };
  std::vector<uint8_t> marks(size_t(bw) * size_t(bh), kMarkNone);
  auto mark = [&](int32_t c, int32_t r, uint8_t m) {
    uint8_t& slot = marks[size_t(r) * size_t(bw) + size_t(c)];
    if (slot != kMarkInk) slot = m;
  };
  // Row pass, then column pass: ink is 2, background beside ink is 1.
  for (int32_t r = 0; r < bh; ++r)
    for (int32_t c = 0; c < bw; ++c) {
      const bool here = isInk(c, r);
      if (here) mark(c, r, kMarkInk);
      if (c > 0 && here != isInk(c - 1, r)) mark(here ? c - 1 : c, r, kMarkBackground);
    }
  for (int32_t c = 0; c < bw; ++c)
    for (int32_t r = 0; r < bh; ++r) {
      const bool here = isInk(c, r);
      if (here) mark(c, r, kMarkInk);
      if (r > 0 && here != isInk(c, r - 1)) mark(c, here ? r - 1 : r, kMarkBackground);
    }

  std::vector<GlyphPoint> points;
  int32_t background = 0;
  for (int32_t r = 0; r < bh; ++r)
    for (int32_t c = 0; c < bw; ++c) {
      const uint8_t m = marks[size_t(r) * size_t(bw) + size_t(c)];
      if (m == kMarkNone) continue;
      points.push_back(GlyphPoint{c + 1, r + 1, m == kMarkInk ? 1 : 0});
      if (m != kMarkInk) ++background;
    }

  TemplateSize size{bw, bh};
  if (background <= 4) {
    // Too few background points to tell a solid shape from a solid area:
    // add the ring of outside neighbours. Coordinates are still box-based
    // here, so the outside pixels are 0 and bw + 1 / bh + 1.
    std::vector<int32_t> firstInRow(size_t(bh), -1), lastInRow(size_t(bh), -1);
    std::vector<int32_t> firstInCol(size_t(bw), -1), lastInCol(size_t(bw), -1);
    for (int32_t r = 0; r < bh; ++r)
      for (int32_t c = 0; c < bw; ++c)
        if (isInk(c, r)) {
          if (firstInRow[size_t(r)] < 0) firstInRow[size_t(r)] = c;
          lastInRow[size_t(r)] = c;
          if (firstInCol[size_t(c)] < 0) firstInCol[size_t(c)] = r;
          lastInCol[size_t(c)] = r;
        }
    for (int32_t r = 0; r < bh; ++r)
      if (firstInRow[size_t(r)] >= 0) points.push_back(GlyphPoint{firstInRow[size_t(r)], r + 1, 0});
    for (int32_t r = 0; r < bh; ++r)
      if (lastInRow[size_t(r)] >= 0) points.push_back(GlyphPoint{lastInRow[size_t(r)] + 2, r + 1, 0});
    for (int32_t c = 0; c < bw; ++c)
      if (firstInCol[size_t(c)] >= 0) points.push_back(GlyphPoint{c + 1, firstInCol[size_t(c)], 0});
    for (int32_t c = 0; c < bw; ++c)
      if (lastInCol[size_t(c)] >= 0) points.push_back(GlyphPoint{c + 1, lastInCol[size_t(c)] + 2, 0});
    // The column left of the box and the row above it become 1.
    for (GlyphPoint& p : points) {
      ++p.x;
      ++p.y;
    }
    size.width += 2;
    size.height += 2;
  }

  tpl.centre = TemplateCentre{bw / 2, bh / 2};
  tpl.size = size;
  tpl.points = std::move(points);
  return !tpl.points.empty();
}

}  // namespace lumo
