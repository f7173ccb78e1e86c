#include "platform/window_finder_win32.h"

#include <vector>

#include "platform/text_conversion_win32.h"
#include "platform/window_match.h"

namespace lumo {

namespace {

std::string ClassNameOf(HWND window) {
  wchar_t name[256] = {};
  int n = GetClassNameW(window, name, 255);
  return TrimTrailingBlanks(Narrow(std::wstring(name, n > 0 ? static_cast<size_t>(n) : 0)));
}

std::string TitleOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 8, L'\0');
  int n = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
  return TrimTrailingBlanks(Narrow(std::wstring(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0)));
}

}  // namespace

HWND FindChildWindow(HWND parent, HWND after, const std::string& classPattern,
                     const std::string& titlePattern, bool contains) {
  if (!parent) parent = GetDesktopWindow();
  HWND candidate = after ? GetWindow(after, GW_HWNDNEXT) : GetWindow(parent, GW_CHILD);
  for (; candidate; candidate = GetWindow(candidate, GW_HWNDNEXT)) {
    if (!classPattern.empty() && !ClassMatches(ClassNameOf(candidate), classPattern)) continue;
    if (titlePattern.empty() || TitleMatches(TitleOf(candidate), titlePattern, contains)) {
      return candidate;
    }
  }
  return nullptr;
}

}  // namespace lumo
