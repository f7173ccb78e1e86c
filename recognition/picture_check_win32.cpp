#include "recognition/picture_check_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/files_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/catalogue_win32.h"
#include "recognition/custom_templates_win32.h"
#include "recognition/gdi_scope_win32.h"
#include "recognition/png_writer_win32.h"
#include "recognition/search.h"

namespace lumo {

namespace {

// Pictures larger than this are not read (a game window is far smaller).
constexpr uint64_t kMaxPictureBytes = 64u << 20;
constexpr uint32_t kPictureBox = 0xFF00FF;  // 0x00RRGGBB: magenta
constexpr uint32_t kTextBox = 0x00FFFF;     // cyan

bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& bytes, std::string& reason) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    reason = "无法打开图片文件";
    return false;
  }
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  const uint64_t size = (uint64_t(high) << 32) | low;
  bool ok = !(low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) && size <= kMaxPictureBytes;
  if (!ok) reason = "图片文件太大或无法读取";
  if (ok) {
    bytes.assign(size_t(size), 0);
    DWORD read = 0;
    ok = size == 0 || (ReadFile(file, bytes.data(), DWORD(size), &read, nullptr) && read == size);
    if (!ok) reason = "无法读取图片文件";
  }
  CloseHandle(file);
  return ok;
}

// The picture's own colours, 0x00RRGGBB.
bool ReadPicture(const std::wstring& path, PixelBuffer& picture, std::string& reason) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes, reason)) return false;
  if (LooksLikePng(bytes)) {
    WindowPicture png;
    if (!LoadPng(path, png)) {
      reason = "PNG图片无法解码";
      return false;
    }
    picture.width = png.width;
    picture.height = png.height;
    picture.pixels = std::move(png.pixels);
    return true;
  }
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
    return DecodeBmp24(std::move(bytes), picture, reason);
  reason = "不是PNG或BMP图片";
  return false;
}

// What the routines' capture of the region (1, 1, W, H) holds: a region as
// large as the window takes the whole image, and the answers then count from
// (1, 1). The picture as it is, in the capture's five bits a channel.
PixelBuffer AsCaptured(const PixelBuffer& picture) {
  PixelBuffer buffer = picture;
  for (uint32_t& word : buffer.pixels) word &= kPixelMask;
  return buffer;
}

struct Drawn {
  ImageBox box;  // 0-based left and top here
  uint32_t colour;
  std::string name;
};

std::string Answer(bool found, MatchPoint p) { return found ? "找到" + PointText(p) : "未找到"; }

void Frame(PixelBuffer& picture, const Drawn& d) {
  auto put = [&](int32_t x, int32_t y) {
    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
      picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] = d.colour;
  };
  const int32_t left = d.box.left - 1, top = d.box.top - 1;
  const int32_t right = d.box.left + d.box.width, bottom = d.box.top + d.box.height;
  for (int32_t x = left; x <= right; ++x) {
    put(x, top);
    put(x, bottom);
  }
  for (int32_t y = top; y <= bottom; ++y) {
    put(left, y);
    put(right, y);
  }
}

// The picture with a frame round each found template and its name above it
// (below it at the top edge), through a 32-bit section for the names.
bool SaveMarkedPicture(const PixelBuffer& picture, const std::vector<Drawn>& found,
                       const std::wstring& path) {
  PixelBuffer marked = picture;
  for (const Drawn& d : found) Frame(marked, d);

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = marked.width;
  info.bmiHeader.biHeight = -marked.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObjectScope<HBITMAP> section(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  MemoryDcScope dc(CreateCompatibleDC(nullptr));
  WindowPicture out;
  out.width = marked.width;
  out.height = marked.height;
  if (section && dc && bits) {
    std::copy(marked.pixels.begin(), marked.pixels.end(), static_cast<uint32_t*>(bits));
    SelectionScope bitmap(dc.get(), section.get());
    GdiObjectScope<HFONT> font(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                           NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"宋体"));
    if (bitmap.ok() && font) {
      SelectionScope fontSelection(dc.get(), font.get());
      SetBkMode(dc.get(), OPAQUE);
      SetBkColor(dc.get(), 0);
      for (const Drawn& d : found) {
        // Colour references are 0x00BBGGRR.
        SetTextColor(dc.get(), ((d.colour & 0xFF) << 16) | (d.colour & 0xFF00) |
                                   ((d.colour >> 16) & 0xFF));
        const std::wstring name = Widen(d.name);
        const int32_t y = d.box.top >= 16 ? d.box.top - 15 : d.box.top + d.box.height + 2;
        // Kept inside the picture at its right edge.
        SIZE extent = {};
        GetTextExtentPoint32W(dc.get(), name.c_str(), int(name.size()), &extent);
        const int32_t x = std::max(0, std::min(d.box.left - 1, marked.width - int32_t(extent.cx) - 2));
        TextOutW(dc.get(), x, y, name.c_str(), int(name.size()));
      }
      GdiFlush();
    }
    const auto* words = static_cast<const uint32_t*>(bits);
    out.pixels.assign(words, words + marked.pixels.size());
    for (uint32_t& w : out.pixels) w &= 0x00FFFFFF;
  } else {
    out.pixels = marked.pixels;
  }
  return SavePng(out, path);
}

}  // namespace

int RunPictureCheck(const CheckArguments& arguments, ConsoleVariant systemVariant) {
  const std::wstring path = Widen(arguments.picture);
  const std::wstring reportPath = path + L".check.txt";
  const std::wstring markedPath = path + L".check.png";
  if (!arguments.error.empty()) {
    if (!path.empty()) WriteTextFile(reportPath, {"# 无法检查：" + arguments.error});
    return kCheckFailed;
  }
  PixelBuffer picture;
  std::string reason;
  if (!ReadPicture(path, picture, reason)) {
    DeleteFileW(markedPath.c_str());  // no picture of an earlier check stays
    WriteTextFile(reportPath, {"# 无法读取图片：" + arguments.picture + "：" + reason});
    return kCheckFailed;
  }
  const ConsoleVariant variant = arguments.consoleGiven ? arguments.variant : systemVariant;
  TemplateSet set = BuildTemplateSet(variant);
  const CustomTemplateReport custom = ApplyCustomTemplates(set, CustomTemplateFolder());

  std::vector<std::string> lines;
  lines.push_back("# 图片：" + arguments.picture + "（" + std::to_string(picture.width) + "×" +
                  std::to_string(picture.height) + "）");
  lines.push_back(std::string("# 控制台：") + (variant == ConsoleVariant::XP ? "xp" : "win7"));
  for (const std::string& line : custom.LogLines()) lines.push_back("# " + line.substr(1));
  lines.push_back("# 模板\t结果\t位置\t搜索方式");

  const PixelBuffer screen = AsCaptured(picture);
  const SearchRegion region{1, 1, picture.width, picture.height};
  std::vector<Drawn> drawn;
  for (const PictureEntry& entry : PictureCatalogue()) {
    if (!VariantHasPicture(entry, variant)) continue;
    const PictureTemplate& tpl = set.Picture(entry.name);
    CheckFinding finding;
    finding.name = entry.name;
    finding.found = PictureSearchPossible(tpl, kScanRowsUp) &&
                    SearchPicture(screen, tpl, region, kScanRowsUp, finding.point);
    finding.rule = "图片，遮罩色" + ColourName(entry.mask) + "，容差" +
                   std::to_string(tpl.tolerance);
    if (const auto* own = custom.For(entry.name)) finding.rule += "，自定义模板" + own->file;
    if (finding.found) {
      ImageBox box{finding.point.x - tpl.centre.x, finding.point.y - tpl.centre.y,
                   tpl.extent.right + 1, tpl.extent.bottom + 1};
      drawn.push_back(Drawn{box, kPictureBox, entry.name});
    }
    lines.push_back(CheckLine(finding));
  }
  for (const TextEntry& entry : TextCatalogue()) {
    if (!VariantHasText(entry, variant)) continue;
    const TextTemplate& tpl = set.Text(entry.name);
    const auto* own = custom.For(entry.name);
    CheckFinding finding;
    finding.name = entry.name;
    MatchPoint any, coloured;
    const bool foundAny =
        SearchText(screen, tpl, kAnyInkColour, region, kScanRowsUp, any) && !tpl.points.empty();
    finding.rule = "文字，任意颜色：" + Answer(foundAny, any);
    bool foundColoured = false;
    // A player's text is searched in its own colour; a catalogue text in
    // the colour of the image it comes from, when it has one.
    if (own != nullptr || entry.ink != 0) {
      const uint32_t ink = own != nullptr ? tpl.recolouredInk : entry.ink;
      foundColoured = SearchText(screen, tpl, int32_t(ink), region, kScanRowsUp, coloured) &&
                      !tpl.points.empty();
      finding.rule += std::string("；") + (own != nullptr ? "指定颜色改为" : "目录颜色") +
                      ColourName(ink) + "：" + Answer(foundColoured, coloured);
    }
    if (own != nullptr) finding.rule += "；自定义模板" + own->file;
    finding.found = foundAny || foundColoured;
    finding.point = foundAny ? any : coloured;
    if (finding.found) {
      ImageBox box{finding.point.x - tpl.centre.x - 1, finding.point.y - tpl.centre.y - 1,
                   tpl.size.width, tpl.size.height};
      drawn.push_back(Drawn{box, kTextBox, entry.name});
    }
    lines.push_back(CheckLine(finding));
  }
  const bool marked = SaveMarkedPicture(picture, drawn, markedPath);
  if (!marked) lines.push_back("# 无法写入" + arguments.picture + ".check.png");
  if (!WriteTextFile(reportPath, lines)) return kCheckFailed;
  return kCheckDone;
}

}  // namespace lumo
