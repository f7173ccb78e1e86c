#include "recognition/bmp_header.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using lumo::BmpGeometry;
using lumo::CheckBmpHeader;

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A well-formed BMP file: headers, `extra` bytes of colour table or masks,
// then the padded rows.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0,
                             uint32_t extra = 0) {
  const int64_t rows = height < 0 ? -int64_t(height) : height;
  const uint32_t rowBytes = uint32_t(((int64_t(width) * bits + 31) / 32) * 4);
  const uint32_t offset = 54 + extra;
  std::vector<uint8_t> b(offset + rowBytes * size_t(rows), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(width));
  Put32(b, 22, uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  Put32(b, 30, compression);
  return b;
}

TEST(BmpHeader, AcceptsPlainImagesAndReportsTheirGeometry) {
  BmpGeometry g;
  std::vector<uint8_t> b = MakeBmp(3, 2, 24);
  ASSERT_TRUE(CheckBmpHeader(b.data(), b.size(), g));
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.height, 2);
  EXPECT_FALSE(g.topDown);
  EXPECT_EQ(g.bitsPerPixel, 24);
  EXPECT_EQ(g.rowBytes, 12u);  // 9 bytes padded to 12
  EXPECT_EQ(g.pixelOffset, 54u);
  EXPECT_EQ(g.fileSize, uint32_t(b.size()));

  b = MakeBmp(5, -4, 32);
  ASSERT_TRUE(CheckBmpHeader(b.data(), b.size(), g));
  EXPECT_EQ(g.height, 4);
  EXPECT_TRUE(g.topDown);
  EXPECT_EQ(g.rowBytes, 20u);

  b = MakeBmp(3, 3, 16, 3, 12);  // 5-6-5 masks after the header
  ASSERT_TRUE(CheckBmpHeader(b.data(), b.size(), g));
  EXPECT_EQ(g.compression, 3u);
  EXPECT_EQ(g.pixelOffset, 66u);
  EXPECT_EQ(g.rowBytes, 8u);
}

TEST(BmpHeader, RefusesMalformedBytes) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const std::vector<Case> cases = {
      {"wrong signature", [](auto& b) { b[1] = 'A'; }},
      {"information header of 12", [](auto& b) { Put32(b, 14, 12); }},
      {"information header of 108", [](auto& b) { Put32(b, 14, 108); }},
      {"size field one short", [](auto& b) { Put32(b, 2, uint32_t(b.size() - 1)); }},
      {"size field one long", [](auto& b) { Put32(b, 2, uint32_t(b.size() + 1)); }},
      {"truncated rows",
       [](auto& b) {
         b.resize(b.size() - 1);
         Put32(b, 2, uint32_t(b.size()));
       }},
      {"header only",
       [](auto& b) {
         b.resize(54);
         Put32(b, 2, 54);
       }},
      {"shorter than the header",
       [](auto& b) {
         b.resize(53);
         Put32(b, 2, 53);
       }},
      {"pixel offset past the end", [](auto& b) { Put32(b, 10, 0xFFFFFFF0u); }},
      {"pixel offset inside the header", [](auto& b) { Put32(b, 10, 20); }},
      {"width 0", [](auto& b) { Put32(b, 18, 0); }},
      {"negative width", [](auto& b) { Put32(b, 18, uint32_t(-3)); }},
      {"absurd width", [](auto& b) { Put32(b, 18, 0x7FFFFFFF); }},
      {"height 0", [](auto& b) { Put32(b, 22, 0); }},
      {"absurd height", [](auto& b) { Put32(b, 22, 100000); }},
      {"most negative height", [](auto& b) { Put32(b, 22, uint32_t(INT32_MIN)); }},
      {"two planes", [](auto& b) { Put16(b, 26, 2); }},
      {"8 bits per pixel", [](auto& b) { Put16(b, 28, 8); }},
      {"0 bits per pixel", [](auto& b) { Put16(b, 28, 0); }},
      {"run-length compression", [](auto& b) { Put32(b, 30, 1); }},
      {"bit fields on 24 bits", [](auto& b) { Put32(b, 30, 3); }},
      {"colour table overlapping the pixels", [](auto& b) { Put32(b, 46, 2); }},
      {"absurd colour count", [](auto& b) { Put32(b, 46, 0x40000000); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = MakeBmp(3, 2, 24);
    c.spoil(b);
    BmpGeometry g;
    g.width = 77;
    EXPECT_FALSE(CheckBmpHeader(b.data(), b.size(), g)) << c.what;
    EXPECT_EQ(g.width, 77) << c.what << ": geometry written on failure";
  }
  BmpGeometry g;
  EXPECT_FALSE(CheckBmpHeader(nullptr, 0, g));
  const uint8_t two[2] = {'B', 'M'};
  EXPECT_FALSE(CheckBmpHeader(two, sizeof two, g));
}

TEST(BmpHeader, ReadsOnlyTheGivenBytes) {
  // A valid file placed at the very end of an allocation: the checks must
  // not look past it (AddressSanitizer turns a stray read into a failure).
  const std::vector<uint8_t> file = MakeBmp(7, 3, 24);
  for (size_t cut = 0; cut <= file.size(); ++cut) {
    std::vector<uint8_t> exact(file.begin(), file.begin() + long(cut));
    BmpGeometry g;
    const bool ok = CheckBmpHeader(exact.data(), exact.size(), g);
    EXPECT_EQ(ok, cut == file.size()) << cut;
  }
}

}  // namespace
