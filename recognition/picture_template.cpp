#include "recognition/picture_template.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace lumo {

namespace {

// Bounding box of the pixels for which `isContent` holds, searched the way
// the template crop is defined: first row, then first column from that row
// down, then last row and last column within what was found.
template <typename IsContent>
ImageBox BoundingBox(const PixelBuffer& image, IsContent isContent) {
  ImageBox box;
  if (!image.consistent()) return box;
  const int32_t w = image.width;
  const int32_t h = image.height;
  int32_t top = -1;
  for (int32_t r = 0; r < h && top < 0; ++r)
    for (int32_t c = 0; c < w; ++c)
      if (isContent(image.at(c, r))) {
        top = r;
        break;
      }
  if (top < 0) return box;
  int32_t left = w;
  for (int32_t r = top; r < h; ++r)
    for (int32_t c = 0; c < left; ++c)
      if (isContent(image.at(c, r))) {
        left = c;
        break;
      }
  int32_t bottom = top;
  for (int32_t r = h - 1; r > top && bottom == top; --r)
    for (int32_t c = left; c < w; ++c)
      if (isContent(image.at(c, r))) {
        bottom = r;
        break;
      }
  int32_t right = left;
  for (int32_t r = top; r <= bottom; ++r)
    for (int32_t c = w - 1; c > right; --c)
      if (isContent(image.at(c, r))) {
        right = c;
        break;
      }
  box.left = left + 1;
  box.top = top + 1;
  box.width = right - left + 1;
  box.height = bottom - top + 1;
  return box;
}

LineSample MakeLine(const PixelBuffer& image, const ImageBox& box, bool column, int32_t index,
                    uint32_t mask) {
  LineSample line;
  line.index = index;
  const int32_t length = column ? box.height : box.width;
  line.pixels.resize(size_t(length));
  for (int32_t i = 0; i < length; ++i) {
    const int32_t c = column ? box.left - 1 + index - 1 : box.left - 1 + i;
    const int32_t r = column ? box.top - 1 + i : box.top - 1 + index - 1;
    line.pixels[size_t(i)] = image.at(c, r);
  }
  int32_t first = 0;
  int32_t last = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (line.pixels[size_t(i)] != mask) {
      if (first == 0) first = i + 1;
      last = i + 1;
    }
  }
  line.start = first;
  line.span = first == 0 ? 0 : last - first + 1;
  int32_t changes = 0;
  for (int32_t i = 1; i < length; ++i)
    if (line.pixels[size_t(i)] != line.pixels[size_t(i - 1)]) ++changes;
  // A line of one colour still says something when it is longer than a pixel.
  if (changes == 0 && line.span > line.start) changes = 1;
  line.changes = changes;
  return line;
}

}  // namespace

ImageBox ContentBox(const PixelBuffer& image, uint32_t maskWord) {
  return BoundingBox(image, [maskWord](uint32_t p) { return p != maskWord; });
}

PixelBuffer CopyBox(const PixelBuffer& image, const ImageBox& box) {
  PixelBuffer out;
  if (box.empty()) return out;
  out.width = box.width;
  out.height = box.height;
  out.pixels.assign(size_t(box.width) * size_t(box.height), 0);
  if (!image.consistent()) return out;
  for (int32_t r = 0; r < box.height; ++r) {
    const int64_t sr = int64_t(box.top) - 1 + r;
    if (sr < 0 || sr >= image.height) continue;
    for (int32_t c = 0; c < box.width; ++c) {
      const int64_t sc = int64_t(box.left) - 1 + c;
      if (sc < 0 || sc >= image.width) continue;
      out.pixels[size_t(r) * size_t(box.width) + size_t(c)] = image.at(int32_t(sc), int32_t(sr));
    }
  }
  return out;
}

int32_t ToleranceForLevel(int32_t level) {
  if (level < 1) return 8;
  if (level > 10) return 80;
  return 8 * level;
}

bool BuildPictureTemplateFromPixels(PictureTemplate& tpl, PixelBuffer image, uint32_t maskColour,
                                    int32_t toleranceLevel) {
  if (!image.consistent()) return false;
  const uint32_t mask = ColourToPixel(maskColour);
  const ImageBox box = ContentBox(image, mask);

  const bool columns = box.height > box.width;
  std::vector<LineSample> all;
  const int32_t count = columns ? box.width : box.height;
  all.reserve(size_t(std::max(count, 0)));
  for (int32_t i = 1; i <= count; ++i) all.push_back(MakeLine(image, box, columns, i, mask));

  // Highest scores first; equal scores keep their order along the box.
  std::vector<size_t> order(all.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&all](size_t a, size_t b) { return all[a].changes > all[b].changes; });
  std::vector<LineSample> kept;
  for (size_t i = 0; i < order.size() && kept.size() < size_t(kMaxTemplateLines); ++i) {
    if (all[order[i]].changes == 0) break;
    kept.push_back(std::move(all[order[i]]));
  }

  tpl.extent = TemplateExtent{1, 1, box.width - 1, box.height - 1};
  tpl.centre = TemplateCentre{box.width / 2, box.height / 2};
  tpl.mask = mask;
  tpl.tolerance = ToleranceForLevel(toleranceLevel);
  tpl.linesAreColumns = columns;
  tpl.lines = std::move(kept);
  tpl.pixels = std::move(image);
  return true;
}

bool TemplateKeyPosition(const PictureTemplate& tpl, int32_t& keyColumn, int32_t& keyRow) {
  if (tpl.lines.empty()) return false;
  const LineSample& first = tpl.lines.front();
  keyColumn = tpl.linesAreColumns ? first.index : first.start;
  keyRow = tpl.linesAreColumns ? first.start : first.index;
  return true;
}

}  // namespace lumo
