#include "startup/host_window_win32.h"

#include <vector>

#include "startup/process_state.h"
#include "startup/start_rules.h"

namespace lumo {

std::atomic<HWND> HostWindow{nullptr};
std::atomic<int> hostTries{0};
std::atomic<HWND> StartWindow{nullptr};

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

std::string Narrow(const std::wstring& utf16) {
  if (utf16.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), &out[0], n,
                      nullptr, nullptr);
  return out;
}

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

int ShowMessageBox(const std::string& text, unsigned style, const std::string& title, HWND owner,
                   int timeoutMs) {
  // Nothing names the box when the caller does not.
  std::wstring wideTitle = Widen(title.empty() ? "Lumo游戏浏览器Oriel辅助" : title);
  std::wstring wideText = Widen(text);
  using TimeoutBox = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT, WORD, DWORD);
  TimeoutBox timeoutBox = nullptr;
  if (HasTimeoutMessageBox(systemVersion)) {
    // Not in every SDK's headers, so looked up by name; a system without it
    // gets the plain box.
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      timeoutBox = reinterpret_cast<TimeoutBox>(
          reinterpret_cast<void*>(GetProcAddress(user32, "MessageBoxTimeoutW")));
    }
  }
  int code = timeoutBox ? timeoutBox(owner, wideText.c_str(), wideTitle.c_str(), style, 0,
                                     MessageBoxTimeoutValue(timeoutMs))
                        : MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(), style);
  return MessageBoxAnswer(code);
}

}  // namespace lumo
