// Picture templates: a cut of the game's screen, prepared once so that the
// picture search can hunt for one key pixel and then compare only the few
// lines of the cut that change colour most often.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/pixel_buffer.h"

namespace lumo {

// Up to this many lines are kept per template.
constexpr int32_t kMaxTemplateLines = 14;

// A rectangle of an image in 1-based pixel coordinates; all zero when empty.
struct ImageBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
};

// Two signed 32-bit values (x, y): a template's centre.
struct TemplateCentre {
  int32_t x = 0;
  int32_t y = 0;
};

// (1, 1, box width - 1, box height - 1): right + 1 and bottom + 1 are the
// box's width and height.
struct TemplateExtent {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// One row (or column) of the template's box.
struct LineSample {
  int32_t index = 0;    // 1-based row (column) number within the box
  int32_t start = 0;    // 1-based position of the first pixel != mask; 0 if none
  int32_t span = 0;     // first to last pixel != mask, both included; 0 if none
  int32_t changes = 0;  // neighbouring pairs that differ (1 for a uniform line of 2+)
  std::vector<uint32_t> pixels;  // the whole line across the box
};

struct PictureTemplate {
  TemplateExtent extent;
  TemplateCentre centre;
  uint32_t mask = 0;       // background word, PixelBuffer form
  int32_t tolerance = 0;   // per channel, 0-255 scale
  bool linesAreColumns = false;
  std::vector<LineSample> lines;  // best first
  PixelBuffer pixels;             // the whole decoded image; empty until built
};

// The box of the pixels whose word differs from `maskWord` (1-based); all
// zero when every pixel equals it or the buffer is empty.
ImageBox ContentBox(const PixelBuffer& image, uint32_t maskWord);

// Copies `box` (1-based) out of `image`; pixels of the box that lie outside
// the image come out as 0 (black). An empty box gives an empty buffer.
PixelBuffer CopyBox(const PixelBuffer& image, const ImageBox& box);

// 8 below level 1, 80 above level 10, otherwise 8 x level.
int32_t ToleranceForLevel(int32_t level);

// Prepares `tpl` from an already decoded image: mask colour is a colour
// reference 0x00BBGGRR. Returns false, leaving `tpl` untouched, when the
// image is empty or inconsistent (pixel count != width x height); otherwise
// replaces every field and returns true.
bool BuildPictureTemplateFromPixels(PictureTemplate& tpl, PixelBuffer image, uint32_t maskColour,
                                    int32_t toleranceLevel = 0);

// Key pixel position within the box, 1-based (column kc, row kr), taken from
// the first line. False when the template has no lines.
bool TemplateKeyPosition(const PictureTemplate& tpl, int32_t& keyColumn, int32_t& keyRow);

}  // namespace lumo
