// Text templates drawn by the system itself: the text in pure red on black,
// in the game's font, cut to its glyphs with a one-pixel black border and
// turned into ink and background points.
//
// Texts, face names and font file paths are UTF-8; the drawing goes through
// the wide-character GDI calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "recognition/pixel_buffer.h"
#include "recognition/text_template.h"

namespace lumo {

// How a text is drawn. size is negative: minus the character height in pixels.
struct TextStyle {
  int32_t size = -12;
  int32_t bold = 0;
  int32_t italic = 0;
  int32_t underline = 0;
  int32_t strikeOut = 0;
  int32_t extraSpacing = 0;  // pixels between characters
  int32_t lineGap = 0;       // pixels between lines
};

// The character set of the installed family named `face`, or 0 when no
// family has that name.
int32_t FontCharsetFor(const std::string& face);

// Draws `text` (lines separated by "\r\n") red on black in `font` (a face
// name, or a font file) and cuts the drawing to its non-black pixels plus a
// one-pixel border. False, leaving `image` unchanged, for an empty text or
// font, a size that is not negative, a font that cannot be created, or a
// drawing without any visible pixel.
bool RenderText(PixelBuffer& image, const std::string& text, const std::string& font,
                const TextStyle& style);

// RenderText, then BuildGlyphTemplate with the red ink. False, leaving `tpl`
// unchanged, when the text cannot be drawn.
bool BuildTextTemplate(TextTemplate& tpl, const std::string& text, const std::string& font,
                       const TextStyle& style);

// The glyph template of the pixels in `inkColour` (0x00BBGGRR) of a BMP file.
// False, leaving `tpl` unchanged, when the image cannot be decoded.
bool BuildGlyphTemplateFromImage(TextTemplate& tpl, const uint8_t* bytes, size_t length,
                                 uint32_t inkColour);
bool BuildGlyphTemplateFromImage(TextTemplate& tpl, const std::vector<uint8_t>& bytes,
                                 uint32_t inkColour);
bool BuildGlyphTemplateFromImage(TextTemplate& tpl, const std::string& bytes, uint32_t inkColour);

}  // namespace lumo
