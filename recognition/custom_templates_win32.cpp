#include "recognition/custom_templates_win32.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "platform/files_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/picture_template_win32.h"
#include "recognition/search.h"
#include "recognition/text_template.h"

namespace lumo {

namespace {

// The file's bytes; false with the reason when it cannot be read or is too
// large (then it is not read at all).
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, std::string& reason) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    reason = "无法打开文件";
    return false;
  }
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  const uint64_t size = (uint64_t(high) << 32) | low;
  bool ok = true;
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    reason = "无法读取文件";
    ok = false;
  } else if (size > kCustomTemplateMaxBytes) {
    reason = TooLargeFileReason();
    ok = false;
  } else {
    bytes.assign(size_t(size), 0);
    DWORD read = 0;
    if (size > 0 && (!ReadFile(file, bytes.data(), DWORD(size), &read, nullptr) || read != size)) {
      reason = "无法读取文件";
      ok = false;
    }
  }
  CloseHandle(file);
  return ok;
}

bool BuildCustomPicture(TemplateSet& set, const CustomTemplateName& what,
                        const std::vector<uint8_t>& bytes, std::string& reason) {
  const PictureEntry* entry = FindPictureEntry(what.name);
  PictureTemplate tpl;
  if (!BuildPictureTemplate(tpl, bytes, entry->mask, entry->level)) {
    reason = "图片无法解码";
    return false;
  }
  if (!PictureSearchPossible(tpl, kScanRowsUp) || tpl.lines.empty()) {
    reason = "除遮罩色" + ColourName(entry->mask) + "外的像素太少";
    return false;
  }
  set.pictures[what.name] = std::move(tpl);
  return true;
}

bool BuildCustomText(TemplateSet& set, const CustomTemplateName& what,
                     const std::vector<uint8_t>& bytes, std::string& reason) {
  PixelBuffer image;
  if (!ReadEmbeddedImage(bytes, image)) {
    reason = "图片无法解码";
    return false;
  }
  // Without ink the glyph template would be the fallback, which matches
  // almost anywhere.
  if (InkBox(image, ColourToPixel(what.ink)).empty()) {
    reason = "图中没有颜色" + ColourName(what.ink) + "的像素";
    return false;
  }
  TextTemplate tpl;
  if (!BuildGlyphTemplate(image, what.ink, tpl)) {
    reason = "图片无法解码";
    return false;
  }
  tpl.recoloured = true;
  tpl.recolouredInk = what.ink;
  set.texts[what.name] = std::move(tpl);
  return true;
}

// The folder's plain files, by name.
std::vector<std::wstring> FilesOf(const std::wstring& folder) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM)) {
      continue;
    }
    files.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::string> CustomTemplateReport::LogLines() const {
  std::vector<std::string> lines;
  if (!loaded.empty()) lines.push_back(CustomTemplatesLoadedLine(int(loaded.size())));
  for (const auto& r : refused) lines.push_back(CustomTemplateRefusedLine(r.first, r.second));
  return lines;
}

const CustomTemplateReport::Loaded* CustomTemplateReport::For(const std::string& name) const {
  for (const Loaded& l : loaded)
    if (l.what.name == name) return &l;
  return nullptr;
}

std::wstring CustomTemplateFolder() { return ExecutableFolder() + Widen(kCustomTemplateFolder); }

CustomTemplateReport ApplyCustomTemplates(TemplateSet& set, const std::wstring& folder) {
  CustomTemplateReport report;
  for (const std::wstring& wideName : FilesOf(folder)) {
    const std::string file = Narrow(wideName);
    std::string reason;
    CustomTemplateName what;
    std::vector<uint8_t> bytes;
    bool ok = ParseCustomTemplateName(file, set.variant, what, reason);
    if (ok) {
      if (const CustomTemplateReport::Loaded* earlier = report.For(what.name)) {
        reason = "模板" + what.name + "已由" + earlier->file + "替换";
        ok = false;
      }
    }
    ok = ok && ReadWholeFile(folder + L"\\" + wideName, bytes, reason) &&
         CheckCustomTemplateBytes(bytes, reason);
    if (ok) {
      ok = what.kind == CustomKind::kPicture ? BuildCustomPicture(set, what, bytes, reason)
                                             : BuildCustomText(set, what, bytes, reason);
    }
    if (ok)
      report.loaded.push_back(CustomTemplateReport::Loaded{file, what});
    else
      report.refused.emplace_back(file, reason);
  }
  return report;
}

}  // namespace lumo
