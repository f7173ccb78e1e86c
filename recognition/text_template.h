// Text templates: the ink pixels of a drawn text plus the background pixels
// that touch them, matched wherever the screen shows the same shape in one
// colour.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/picture_template.h"
#include "recognition/pixel_buffer.h"

namespace lumo {

struct GlyphPoint {
  int32_t x = 0;    // 1-based, from the template's top-left corner
  int32_t y = 0;
  int32_t ink = 0;  // 1 = ink point, 0 = background point
};

// (TW, TH).
struct TemplateSize {
  int32_t width = 0;
  int32_t height = 0;
};

struct TextTemplate {
  TemplateCentre centre;  // ink box width / 2, height / 2; (0, 0) for the fallback
  TemplateSize size;      // ink box size, or + 2 with the ring
  std::vector<GlyphPoint> points;  // empty until built: never matches
  // A player's template of a text the game recoloured
  // (recognition/custom_templates.h): a search in a given colour looks for
  // this colour instead; a search in any colour stays so.
  bool recoloured = false;
  uint32_t recolouredInk = 0;  // colour reference 0x00BBGGRR
};

// The box of the pixels whose word equals `inkWord` (1-based); all zero when
// there is none.
ImageBox InkBox(const PixelBuffer& image, uint32_t inkWord);

// Builds `tpl` from the pixels of `image` drawn in `inkColour` (colour
// reference 0x00BBGGRR). Without any ink pixel the template becomes the
// 7 x 7 fallback (one ink point amid 48 background points). True when the
// template has at least one point.
bool BuildGlyphTemplate(const PixelBuffer& image, uint32_t inkColour, TextTemplate& tpl);

}  // namespace lumo
