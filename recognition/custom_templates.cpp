#include "recognition/custom_templates.h"

#include <cstdio>

#include "recognition/bmp_header.h"
#include "recognition/catalogue.h"

namespace lumo {

const char* const kCustomTemplateFolder = "templates";

namespace {

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EndsWithBmp(const std::string& fileName) {
  if (fileName.size() < 4) return false;
  std::string tail = fileName.substr(fileName.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return tail == ".bmp";
}

}  // namespace

bool ParseCustomTemplateName(const std::string& fileName, ConsoleVariant variant,
                             CustomTemplateName& parsed, std::string& reason) {
  if (!EndsWithBmp(fileName)) {
    reason = "不是.bmp文件";
    return false;
  }
  const std::string stem = fileName.substr(0, fileName.size() - 4);
  const size_t at = stem.find('@');
  const std::string name = stem.substr(0, at);
  const TextEntry* text = FindTextEntry(name);
  const PictureEntry* picture = FindPictureEntry(name);
  if (text == nullptr && picture == nullptr) {
    reason = "没有名为" + name + "的模板";
    return false;
  }
  if ((text && !VariantHasText(*text, variant)) ||
      (picture && !VariantHasPicture(*picture, variant))) {
    reason = "此控制台不用模板" + name;
    return false;
  }
  if (picture != nullptr) {
    if (at != std::string::npos) {
      reason = name + "是图片模板，文件名不带颜色";
      return false;
    }
    parsed.kind = CustomKind::kPicture;
    parsed.name = name;
    parsed.ink = 0;
    return true;
  }
  if (at == std::string::npos) {
    reason = name + "是文字模板，文件名要带文字颜色：" + name + "@RRGGBB.bmp";
    return false;
  }
  const std::string colour = stem.substr(at + 1);
  uint32_t rgb = 0;
  bool good = colour.size() == 6;
  for (size_t i = 0; good && i < colour.size(); ++i) {
    const int digit = HexDigit(colour[i]);
    good = digit >= 0;
    rgb = (rgb << 4) | uint32_t(good ? digit : 0);
  }
  if (!good) {
    reason = "颜色“" + colour + "”不是RRGGBB形式的6位十六进制数";
    return false;
  }
  parsed.kind = CustomKind::kText;
  parsed.name = name;
  // RRGGBB to the colour reference 0x00BBGGRR.
  parsed.ink = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  return true;
}

bool CheckCustomTemplateBytes(std::vector<uint8_t>& file, std::string& reason) {
  const uint8_t* bytes = file.data();
  const size_t length = file.size();
  if (uint64_t(length) > kCustomTemplateMaxBytes) {
    reason = TooLargeFileReason();
    return false;
  }
  if (length < 2 || Read16(bytes) != 0x4D42) {
    reason = "不是BMP图片";
    return false;
  }
  if (length < kBmpHeaderBytes) {
    reason = "BMP文件不完整";
    return false;
  }
  const uint8_t* info = bytes + kBmpFileHeaderBytes;
  const uint16_t bits = Read16(info + 14);
  const uint32_t compression = Read32(info + 16);
  if (Read32(info) != kBmpInfoHeaderBytes || Read16(info + 12) != 1) {
    reason = "BMP文件头不是常见的格式";
    return false;
  }
  if (bits != 24) {
    reason = "不是24位BMP（是" + std::to_string(bits) + "位）";
    return false;
  }
  if (compression != 0) {
    reason = "BMP是压缩的";
    return false;
  }
  const int32_t width = int32_t(Read32(info + 4));
  const int32_t rawHeight = int32_t(Read32(info + 8));
  const int64_t height = rawHeight < 0 ? -int64_t(rawHeight) : int64_t(rawHeight);
  if (width < 1 || height < 1) {
    reason = "BMP没有像素";
    return false;
  }
  if (width > kCustomTemplateMaxWidth || height > kCustomTemplateMaxHeight) {
    reason = "图片" + std::to_string(width) + "×" + std::to_string(height) + "大于游戏窗口" +
             std::to_string(kCustomTemplateMaxWidth) + "×" +
             std::to_string(kCustomTemplateMaxHeight);
    return false;
  }
  const uint64_t rowBytes = (uint64_t(width) * 3 + 3) / 4 * 4;
  const uint64_t pixelEnd = uint64_t(Read32(bytes + 10)) + rowBytes * uint64_t(height);
  if (pixelEnd > length) {
    reason = "BMP文件不完整";
    return false;
  }
  // Editors differ in the size field (some leave it 0, some count padding
  // after the rows): the rows are all there, so the file's own size counts.
  const uint32_t size = uint32_t(length);
  for (int i = 0; i < 4; ++i) file[size_t(2 + i)] = uint8_t(size >> (8 * i));
  BmpGeometry geometry;
  if (!CheckBmpHeader(file.data(), length, geometry)) {
    reason = "BMP文件头不是常见的格式";
    return false;
  }
  return true;
}

std::string TooLargeFileReason() {
  return "文件太大（超过" + std::to_string(kCustomTemplateMaxBytes) + "字节）";
}

std::string CustomTemplatesLoadedLine(int count) {
  return "]已载入自定义模板" + std::to_string(count) + "个";
}

std::string CustomTemplateRefusedLine(const std::string& fileName, const std::string& reason) {
  return "]自定义模板无效：" + fileName + "：" + reason;
}

std::string ColourName(uint32_t colourRef) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned(colourRef & 0xFF),
                unsigned((colourRef >> 8) & 0xFF), unsigned((colourRef >> 16) & 0xFF));
  return text;
}

}  // namespace lumo
