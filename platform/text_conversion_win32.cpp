#include "platform/text_conversion_win32.h"

#include <windows.h>

namespace lumo {

namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
  if (text.empty()) return std::wstring();
  const int units =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], units);
  return out;
}

std::string FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int bytes = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &out[0], bytes,
                      nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring Widen(const std::string& utf8) { return ToWide(CP_UTF8, utf8); }
std::string Narrow(const std::wstring& utf16) { return FromWide(CP_UTF8, utf16); }

std::wstring WidenAnsi(const std::string& ansi) { return ToWide(CP_ACP, ansi); }
std::string NarrowAnsi(const std::wstring& utf16) { return FromWide(CP_ACP, utf16); }

std::string ToAnsi(const std::string& utf8) { return NarrowAnsi(Widen(utf8)); }
std::string FromAnsi(const std::string& ansi) { return Narrow(WidenAnsi(ansi)); }

}  // namespace lumo
