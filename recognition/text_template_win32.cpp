#include "recognition/text_template_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/text_conversion_win32.h"
#include "recognition/capture_win32.h"
#include "recognition/gdi_scope_win32.h"
#include "recognition/picture_template.h"
#include "recognition/picture_template_win32.h"

namespace lumo {

namespace {

constexpr uint32_t kTextRed = 0x0000FF;  // colour reference: pure red

// The drawing is larger than the text's extent, so that slanted and
// overhanging strokes stay inside it; the text starts a little in from the
// top-left corner.
constexpr int kDrawingExtraWidth = 24;
constexpr int kDrawingExtraHeight = 12;
constexpr int kTextInset = 2;

// A font file made available for one drawing; removed again afterwards.
class FontResourceScope {
 public:
  explicit FontResourceScope(const std::wstring& path) : path_(path) {
    added_ = AddFontResourceW(path_.c_str()) > 0;
  }
  ~FontResourceScope() {
    if (added_) RemoveFontResourceW(path_.c_str());
  }
  FontResourceScope(const FontResourceScope&) = delete;
  FontResourceScope& operator=(const FontResourceScope&) = delete;
  bool added() const { return added_; }

 private:
  std::wstring path_;
  bool added_ = false;
};

// The face name inside a font file, from the font descriptions that
// gdi32's GetFontResourceInfoW reports (query 2: LOGFONTW records). Empty
// when the file cannot be described.
std::wstring FaceNameOfFontFile(const std::wstring& path) {
  using Query = BOOL(WINAPI*)(LPCWSTR, LPDWORD, LPVOID, DWORD);
  HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
  auto query = gdi ? reinterpret_cast<Query>(
                         reinterpret_cast<void*>(GetProcAddress(gdi, "GetFontResourceInfoW")))
                   : nullptr;
  if (!query) return std::wstring();
  std::vector<wchar_t> buffer(1024, L'\0');
  DWORD bytes = DWORD(buffer.size() * sizeof(wchar_t));
  if (!query(path.c_str(), &bytes, buffer.data(), 2) || bytes < sizeof(LOGFONTW)) {
    return std::wstring();
  }
  LOGFONTW font;
  std::memcpy(&font, buffer.data(), sizeof font);
  font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  return font.lfFaceName;
}

struct CharsetSearch {
  const std::wstring* face;
  int32_t charset;
};

int CALLBACK MatchFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* search = reinterpret_cast<CharsetSearch*>(param);
  if (!font) return 1;
  wchar_t name[LF_FACESIZE];
  std::memcpy(name, font->lfFaceName, sizeof name);
  name[LF_FACESIZE - 1] = L'\0';
  if (*search->face != name) return 1;
  search->charset = font->lfCharSet;
  return 0;
}

int32_t FontCharsetForWide(const std::wstring& face) {
  CharsetSearch search = {&face, 0};
  if (face.empty()) return 0;
  MemoryDcScope dc(CreateCompatibleDC(nullptr));
  if (!dc) return 0;
  LOGFONTW all;
  std::memset(&all, 0, sizeof all);
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc.get(), &all, MatchFamily, reinterpret_cast<LPARAM>(&search), 0);
  return search.charset;
}

std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t from = 0;
  for (;;) {
    size_t at = text.find(L"\r\n", from);
    if (at == std::wstring::npos) {
      lines.push_back(text.substr(from));
      return lines;
    }
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
}

}  // namespace

int32_t FontCharsetFor(const std::string& face) { return FontCharsetForWide(Widen(face)); }

bool RenderText(PixelBuffer& image, const std::string& text, const std::string& font,
                const TextStyle& style) {
  if (text.empty() || style.size >= 0 || font.empty()) return false;
  std::wstring wideText = Widen(text);
  std::wstring fontArgument = Widen(font);
  if (wideText.empty() || fontArgument.empty()) return false;

  FontResourceScope fontFile(fontArgument);
  std::wstring face = fontFile.added() ? FaceNameOfFontFile(fontArgument) : fontArgument;
  int weight = style.bold ? FW_BOLD : FW_NORMAL;
  GdiObjectScope<HFONT> fontObject(CreateFontW(
      style.size, 0, 0, 0, weight, DWORD(style.italic != 0), DWORD(style.underline != 0),
      DWORD(style.strikeOut != 0), DWORD(FontCharsetForWide(face)), OUT_STROKE_PRECIS,
      CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, face.c_str()));
  if (!fontObject) return false;

  MemoryDcScope dc(CreateCompatibleDC(nullptr));
  if (!dc) return false;
  SelectionScope fontSelection(dc.get(), fontObject.get());
  if (!fontSelection.ok()) return false;
  SetTextCharacterExtra(dc.get(), style.extraSpacing);
  const int extra = std::abs(style.extraSpacing);
  const int gap = style.lineGap;

  std::vector<std::wstring> lines = SplitLines(wideText);
  int width = 0, height = 0, lineHeight = 0;
  for (auto& line : lines) {
    if (line.empty()) line = L" ";
    SIZE extent;
    if (!GetTextExtentPoint32W(dc.get(), line.c_str(), int(line.size()), &extent)) return false;
    width = std::max(width, int(extent.cx));
    lineHeight = extent.cy;
    height += lines.size() == 1 ? extent.cy : extent.cy + gap;
  }
  width += extra + kDrawingExtraWidth;
  height += std::abs(gap) + kDrawingExtraHeight;

  GdiObjectScope<HBITMAP> bitmap(
      CreateBitmap(width, height, 1, UINT(DisplayBitsPerPixel()), nullptr));
  if (!bitmap) return false;
  SelectionScope bitmapSelection(dc.get(), bitmap.get());
  if (!bitmapSelection.ok()) return false;
  PatBlt(dc.get(), 0, 0, width, height, BLACKNESS);
  SetBkColor(dc.get(), 0);
  SetTextColor(dc.get(), kTextRed);
  int oldMode = SetBkMode(dc.get(), TRANSPARENT);
  for (size_t i = 0; i < lines.size(); ++i) {
    TextOutW(dc.get(), kTextInset, int(i) * (lineHeight + gap) + kTextInset, lines[i].c_str(),
             int(lines[i].size()));
  }
  SetBkMode(dc.get(), oldMode);

  PixelBuffer drawing;
  if (!ReadPixels(bitmap.get(), drawing)) return false;
  ImageBox box = ContentBox(drawing, 0);
  if (box.empty()) return false;
  box.left -= 1;
  box.top -= 1;
  box.width += 2;
  box.height += 2;
  image = CopyBox(drawing, box);
  return true;
}

bool BuildTextTemplate(TextTemplate& tpl, const std::string& text, const std::string& font,
                       const TextStyle& style) {
  PixelBuffer image;
  if (!RenderText(image, text, font, style)) return false;
  return BuildGlyphTemplate(image, kTextRed, tpl);
}

bool BuildGlyphTemplateFromImage(TextTemplate& tpl, const uint8_t* bytes, size_t length,
                                 uint32_t inkColour) {
  PixelBuffer image;
  if (!ReadEmbeddedImage(bytes, length, image)) return false;
  return BuildGlyphTemplate(image, inkColour, tpl);
}

bool BuildGlyphTemplateFromImage(TextTemplate& tpl, const std::vector<uint8_t>& bytes,
                                 uint32_t inkColour) {
  return BuildGlyphTemplateFromImage(tpl, bytes.data(), bytes.size(), inkColour);
}

bool BuildGlyphTemplateFromImage(TextTemplate& tpl, const std::string& bytes, uint32_t inkColour) {
  return BuildGlyphTemplateFromImage(tpl, reinterpret_cast<const uint8_t*>(bytes.data()),
                                     bytes.size(), inkColour);
}

}  // namespace lumo
