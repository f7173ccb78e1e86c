// libFuzzer target over the BMP header checks, the template builders and the
// searches that read what they build. Every path must stay inside its
// buffers (AddressSanitizer) and free of undefined behaviour (UBSan).
//
// The first input byte picks the mode:
//   0: the rest is a BMP file as it would come from the catalogue;
//   1: the rest fills the fields of a nearly valid BMP header and its pixels,
//      so the checks are exercised near the edge of acceptance;
//   2: the rest is a small pixel image (and search parameters) fed straight
//      to the builders and searches.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "recognition/bmp_header.h"
#include "recognition/picture_template.h"
#include "recognition/pixel_buffer.h"
#include "recognition/search.h"
#include "recognition/text_template.h"

namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return v;
  }
  size_t Left() const { return size_ - pos_; }
  const uint8_t* Here() const { return data_ + pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Reads the pixels the way a decoder trusting the checked geometry would:
// every byte it touches must lie inside the file.
lumo::PixelBuffer DecodeTrustingGeometry(const uint8_t* bytes, const lumo::BmpGeometry& g) {
  lumo::PixelBuffer b;
  b.width = g.width;
  b.height = g.height;
  b.pixels.resize(size_t(g.width) * size_t(g.height));
  const size_t bytesPerPixel = size_t(g.bitsPerPixel) / 8;
  for (int32_t row = 0; row < g.height; ++row) {
    const uint8_t* src = bytes + g.pixelOffset + size_t(row) * g.rowBytes;
    const int32_t y = g.topDown ? row : g.height - 1 - row;
    for (int32_t x = 0; x < g.width; ++x) {
      const uint8_t* p = src + size_t(x) * bytesPerPixel;
      uint32_t w = 0;
      for (size_t k = 0; k < bytesPerPixel; ++k) w |= uint32_t(p[k]) << (8 * k);
      if (g.bitsPerPixel == 16) w = ((w & 0x1F) << 3) | ((w & 0x7C0) << 5) | ((w & 0xF800) << 8);
      b.pixels[size_t(y) * size_t(g.width) + size_t(x)] = w & lumo::kPixelMask;
    }
  }
  return b;
}

void SearchWith(const lumo::PixelBuffer& screen, const lumo::PictureTemplate& picture,
                const lumo::TextTemplate& text, Reader& in) {
  for (int i = 0; i < 3; ++i) {
    lumo::SearchRegion region{int8_t(in.Byte()), int8_t(in.Byte()), int16_t(in.Byte() << 4) >> 4,
                              int16_t(in.Byte() << 4) >> 4};
    if (in.Byte() & 1) region = lumo::SearchRegion{1, 1, screen.width, screen.height};
    if (in.Byte() == 0xFF) region.width = region.height = INT32_MAX;
    const int32_t order = int32_t(in.Byte() % 9) - 1;
    lumo::MatchPoint m;
    lumo::SearchPicture(screen, picture, region, order, m);
    const int32_t ink = (in.Byte() & 1) ? lumo::kAnyInkColour : int32_t(in.Word() & 0xFFFFFF);
    lumo::GlyphSearch(screen, text, ink, region, order, m);
    lumo::SearchText(screen, text, ink, region, order, m);
  }
}

void BuildAndSearch(const lumo::PixelBuffer& image, Reader& in) {
  lumo::PictureTemplate picture;
  const uint32_t mask = in.Word() & 0xFFFFFF;
  lumo::BuildPictureTemplateFromPixels(picture, image, mask, int8_t(in.Byte()));
  lumo::TextTemplate text;
  lumo::BuildGlyphTemplate(image, in.Word() & 0xFFFFFF, text);
  // Search the image in itself and in a slightly different screen.
  SearchWith(image, picture, text, in);
  lumo::PixelBuffer screen = image;
  if (!screen.pixels.empty()) screen.pixels[in.Byte() % screen.pixels.size()] ^= 0x080808;
  SearchWith(screen, picture, text, in);
}

void FromBmp(const uint8_t* bytes, size_t size, Reader& params) {
  // An exact-size copy: a read past the end is a heap overflow for ASan.
  std::vector<uint8_t> file(bytes, bytes + size);
  lumo::BmpGeometry g;
  if (!lumo::CheckBmpHeader(file.data(), file.size(), g)) return;
  const lumo::PixelBuffer image = DecodeTrustingGeometry(file.data(), g);
  if (image.pixels.size() <= 4096) BuildAndSearch(image, params);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Reader in(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      Reader params(data, size);
      FromBmp(data + 1, size - 1, params);
      break;
    }
    case 1: {
      const int32_t width = int32_t(in.Byte() % 24) - 2;
      const int32_t height = int32_t(in.Byte() % 24) - 12;
      const uint8_t bitsChoice = in.Byte();
      const uint16_t bits = uint16_t(bitsChoice < 200 ? (bitsChoice % 3 + 2) * 8 : bitsChoice);
      const uint32_t compression = in.Byte() % 5 == 4 ? 3 : 0;
      const uint32_t colours = in.Byte() % 4;
      const int32_t offsetSlack = int32_t(in.Byte() % 16) - 4;
      const int32_t sizeSlack = int32_t(in.Byte() % 8) - 4;
      const int64_t rows = height < 0 ? -int64_t(height) : height;
      const int64_t rowBytes = ((int64_t(width) * bits + 31) / 32) * 4;
      const int64_t offset = 54 + (compression == 3 ? 12 : 0) + colours * 4 + offsetSlack;
      int64_t total = offset + (rowBytes > 0 ? rowBytes : 0) * rows + sizeSlack;
      if (total < 0 || total > 200000) return 0;
      std::vector<uint8_t> file(size_t(total), 0);
      for (size_t i = 0; i < file.size(); ++i) file[i] = in.Byte();
      if (file.size() >= 54) {
        file[0] = 'B';
        file[1] = 'M';
        Put32(file, 2, uint32_t(in.Byte() & 1 ? total : total - sizeSlack));
        Put32(file, 10, uint32_t(offset));
        Put32(file, 14, 40);
        Put32(file, 18, uint32_t(width));
        Put32(file, 22, uint32_t(height));
        file[26] = 1;
        file[27] = 0;
        file[28] = uint8_t(bits);
        file[29] = uint8_t(bits >> 8);
        Put32(file, 30, compression);
        Put32(file, 46, colours);
      }
      FromBmp(file.data(), file.size(), in);
      break;
    }
    default: {
      lumo::PixelBuffer image;
      image.width = in.Byte() % 20;
      image.height = in.Byte() % 20;
      const size_t count = size_t(image.width) * size_t(image.height);
      // Few colours, so shapes, ink and matches occur.
      const uint32_t palette[4] = {0, 0xF80000, 0x080808, 0x00F800};
      for (size_t i = 0; i < count && in.Left() > 0; ++i) image.pixels.push_back(palette[in.Byte() & 3]);
      if (in.Byte() & 1) image.pixels.resize(count);  // sometimes short: an inconsistent buffer
      BuildAndSearch(image, in);
      break;
    }
  }
  return 0;
}
