#include "recognition/picture_template_win32.h"

#include <windows.h>

#include <cstring>

#include "recognition/bmp_header.h"
#include "recognition/capture_win32.h"
#include "recognition/gdi_scope_win32.h"

namespace lumo {

bool ReadEmbeddedImage(const uint8_t* bytes, size_t length, PixelBuffer& buffer) {
  BmpGeometry geometry;
  if (!bytes || !CheckBmpHeader(bytes, length, geometry)) return false;
  if (geometry.pixelOffset < kBmpHeaderBytes || geometry.pixelOffset > length) return false;

  MemoryCanvas canvas;
  if (!canvas.Create(nullptr, CreateBitmap(geometry.width, geometry.height, 1,
                                           UINT(DisplayBitsPerPixel()), nullptr))) {
    return false;
  }
  // The information header with its masks or colour table, copied to an
  // aligned place; the checks guarantee it ends before the pixel rows.
  std::vector<uint32_t> info((geometry.pixelOffset - kBmpFileHeaderBytes + 3) / 4);
  std::memcpy(info.data(), bytes + kBmpFileHeaderBytes, geometry.pixelOffset - kBmpFileHeaderBytes);
  int lines = SetDIBits(canvas.dc(), canvas.bitmap(), 0, UINT(geometry.height),
                        bytes + geometry.pixelOffset, reinterpret_cast<const BITMAPINFO*>(info.data()),
                        DIB_PAL_COLORS);
  if (lines <= 0) return false;
  return ReadPixels(canvas.dc(), buffer);
}

bool ReadEmbeddedImage(const std::vector<uint8_t>& bytes, PixelBuffer& buffer) {
  return ReadEmbeddedImage(bytes.data(), bytes.size(), buffer);
}

bool ReadEmbeddedImage(const std::string& bytes, PixelBuffer& buffer) {
  return ReadEmbeddedImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), buffer);
}

bool BuildPictureTemplate(PictureTemplate& tpl, const uint8_t* bytes, size_t length,
                          uint32_t maskColour, int32_t toleranceLevel) {
  PixelBuffer image;
  if (!ReadEmbeddedImage(bytes, length, image)) return false;
  return BuildPictureTemplateFromPixels(tpl, std::move(image), maskColour, toleranceLevel);
}

bool BuildPictureTemplate(PictureTemplate& tpl, const std::vector<uint8_t>& bytes,
                          uint32_t maskColour, int32_t toleranceLevel) {
  return BuildPictureTemplate(tpl, bytes.data(), bytes.size(), maskColour, toleranceLevel);
}

bool BuildPictureTemplate(PictureTemplate& tpl, const std::string& bytes, uint32_t maskColour,
                          int32_t toleranceLevel) {
  return BuildPictureTemplate(tpl, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                              maskColour, toleranceLevel);
}

}  // namespace lumo
