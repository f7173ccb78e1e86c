// Checks of BMP file bytes before they are handed to the platform's decoder:
// everything the decoder will read must lie inside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumo {

constexpr size_t kBmpFileHeaderBytes = 14;  // "BM", size, reserved, pixel offset
constexpr size_t kBmpInfoHeaderBytes = 40;  // the information header at byte 14
constexpr size_t kBmpHeaderBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
// Larger sides than this are refused: no template comes near it, and the
// decoded buffer stays small.
constexpr int32_t kBmpMaxSide = 16384;
constexpr int64_t kBmpMaxPixels = int64_t(1) << 24;

// What the decoder needs, read from a header that passed the checks.
struct BmpGeometry {
  int32_t width = 0;         // columns, >= 1
  int32_t height = 0;        // rows, >= 1 (absolute value of the header's height)
  bool topDown = false;      // the header's height was negative
  int32_t bitsPerPixel = 0;  // 16, 24 or 32
  uint32_t compression = 0;  // 0 (plain) or 3 (bit fields, 16 and 32 bits only)
  uint32_t pixelOffset = 0;  // byte offset of the pixel rows
  uint32_t rowBytes = 0;     // bytes per row, padded to 4
  uint32_t fileSize = 0;     // the header's size field (= the byte count)
};

// True when `bytes` hold a BMP the decoder can take: signature "BM",
// information header size 40, size field equal to `length`, one plane,
// 16/24/32 bits per pixel (plain, or bit fields for 16 and 32), width and
// height within bounds, colour table or masks before the pixels, and all
// rows present. Reads nothing outside [bytes, bytes + length).
bool CheckBmpHeader(const uint8_t* bytes, size_t length, BmpGeometry& geometry);

}  // namespace lumo
