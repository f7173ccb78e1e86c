#include "recognition/bmp_header.h"

namespace lumo {

namespace {

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

bool CheckBmpHeader(const uint8_t* bytes, size_t length, BmpGeometry& geometry) {
  if (bytes == nullptr || length < kBmpHeaderBytes) return false;
  if (Read16(bytes) != 0x4D42) return false;  // "BM"
  const uint32_t fileSize = Read32(bytes + 2);
  const uint32_t pixelOffset = Read32(bytes + 10);
  const uint8_t* info = bytes + kBmpFileHeaderBytes;
  if (Read32(info) != kBmpInfoHeaderBytes) return false;
  if (uint64_t(fileSize) != uint64_t(length)) return false;

  const int32_t width = int32_t(Read32(info + 4));
  const int32_t rawHeight = int32_t(Read32(info + 8));
  const uint16_t planes = Read16(info + 12);
  const uint16_t bits = Read16(info + 14);
  const uint32_t compression = Read32(info + 16);
  const uint32_t coloursUsed = Read32(info + 32);

  if (planes != 1) return false;
  if (width < 1 || width > kBmpMaxSide) return false;
  // Widened before negating: the most negative height has no positive twin.
  const int64_t height = rawHeight < 0 ? -int64_t(rawHeight) : int64_t(rawHeight);
  if (height < 1 || height > kBmpMaxSide) return false;
  if (int64_t(width) * height > kBmpMaxPixels) return false;

  if (bits != 16 && bits != 24 && bits != 32) return false;
  uint64_t masks = 0;
  if (compression == 3) {
    if (bits == 24) return false;
    masks = 12;  // red, green and blue masks follow the information header
  } else if (compression != 0) {
    return false;
  }
  // A colour table is optional for these depths, but the decoder skips over
  // it, so it must end before the pixels.
  if (coloursUsed > 256) return false;
  const uint64_t tableEnd = kBmpHeaderBytes + masks + uint64_t(coloursUsed) * 4;
  if (uint64_t(pixelOffset) < tableEnd) return false;

  const uint64_t rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
  const uint64_t pixelEnd = uint64_t(pixelOffset) + rowBytes * uint64_t(height);
  if (pixelEnd > uint64_t(length)) return false;  // truncated rows

  geometry.width = width;
  geometry.height = int32_t(height);
  geometry.topDown = rawHeight < 0;
  geometry.bitsPerPixel = bits;
  geometry.compression = compression;
  geometry.pixelOffset = pixelOffset;
  geometry.rowBytes = uint32_t(rowBytes);
  geometry.fileSize = fileSize;
  return true;
}

}  // namespace lumo
