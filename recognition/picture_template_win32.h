// Picture templates from BMP file bytes. The image is decoded through the
// display's own bitmap format and ReadPixels, so a template's pixels take the
// same conversion as every screen capture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "recognition/picture_template.h"
#include "recognition/pixel_buffer.h"

namespace lumo {

// Decodes a complete BMP file into `buffer`. False for bytes that are not a
// BMP of the accepted form or that the platform cannot decode; `buffer` then
// keeps what it held.
bool ReadEmbeddedImage(const uint8_t* bytes, size_t length, PixelBuffer& buffer);
bool ReadEmbeddedImage(const std::vector<uint8_t>& bytes, PixelBuffer& buffer);
bool ReadEmbeddedImage(const std::string& bytes, PixelBuffer& buffer);

// Decodes the BMP file and prepares `tpl` from it with the background colour
// `maskColour` (0x00BBGGRR) and the tolerance level. False, leaving `tpl`
// unchanged, when the image cannot be decoded.
bool BuildPictureTemplate(PictureTemplate& tpl, const uint8_t* bytes, size_t length,
                          uint32_t maskColour, int32_t toleranceLevel = 0);
bool BuildPictureTemplate(PictureTemplate& tpl, const std::vector<uint8_t>& bytes,
                          uint32_t maskColour, int32_t toleranceLevel = 0);
bool BuildPictureTemplate(PictureTemplate& tpl, const std::string& bytes, uint32_t maskColour,
                          int32_t toleranceLevel = 0);

}  // namespace lumo
