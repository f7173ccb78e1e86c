#include "recognition/picture_check.h"

#include "recognition/bmp_header.h"

namespace lumo {

bool ParseCheckArguments(const std::vector<std::string>& words, CheckArguments& check) {
  if (words.empty() || words[0] != "--check") return false;
  check = CheckArguments();
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--console") {
      const std::string value = i + 1 < words.size() ? words[++i] : std::string();
      if (value == "xp") {
        check.variant = ConsoleVariant::XP;
      } else if (value == "win7") {
        check.variant = ConsoleVariant::Win7;
      } else {
        check.error = "--console 后面要写 xp 或 win7";
        continue;
      }
      check.consoleGiven = true;
    } else if (check.picture.empty() && word.rfind("--", 0) != 0) {
      check.picture = word;
    } else if (check.error.empty()) {
      check.error = "不认识的参数：" + word;
    }
  }
  if (check.picture.empty() && check.error.empty()) check.error = "--check 后面要写图片文件";
  return true;
}

bool DecodeBmp24(std::vector<uint8_t> file, PixelBuffer& picture, std::string& reason) {
  BmpGeometry g;
  if (file.size() >= kBmpHeaderBytes &&
      ((file[28] | file[29] << 8) != 24 || file[30] | file[31] | file[32] | file[33])) {
    reason = "不是24位未压缩的BMP";
    return false;
  }
  if (file.size() >= 6) {
    // Editors differ in the size field; the rows must all be there anyway.
    const uint32_t size = uint32_t(file.size());
    for (int i = 0; i < 4; ++i) file[size_t(2 + i)] = uint8_t(size >> (8 * i));
  }
  if (!CheckBmpHeader(file.data(), file.size(), g)) {
    reason = "BMP文件不完整或格式不对";
    return false;
  }
  if (g.bitsPerPixel != 24 || g.compression != 0) {
    reason = "不是24位未压缩的BMP";
    return false;
  }
  picture.width = g.width;
  picture.height = g.height;
  picture.pixels.assign(size_t(g.width) * size_t(g.height), 0);
  for (int32_t r = 0; r < g.height; ++r) {
    const int32_t fileRow = g.topDown ? r : g.height - 1 - r;
    const uint8_t* p = file.data() + g.pixelOffset + size_t(fileRow) * g.rowBytes;
    for (int32_t c = 0; c < g.width; ++c, p += 3)
      picture.pixels[size_t(r) * size_t(g.width) + size_t(c)] =
          uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
  }
  return true;
}

bool LooksLikePng(const std::vector<uint8_t>& file) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (file.size() < 8) return false;
  for (size_t i = 0; i < 8; ++i)
    if (file[i] != kSignature[i]) return false;
  return true;
}

std::string PointText(MatchPoint point) {
  return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}

std::string CheckLine(const CheckFinding& finding) {
  return finding.name + "\t" + (finding.found ? "找到" : "未找到") + "\t" +
         (finding.found ? PointText(finding.point) : std::string("-")) + "\t" + finding.rule;
}

}  // namespace lumo
