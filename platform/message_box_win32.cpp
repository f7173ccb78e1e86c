#include "platform/message_box_win32.h"

#include "platform/message_box_rules.h"
#include "platform/process_state.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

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
