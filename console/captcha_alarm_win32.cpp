#include "console/captcha_alarm_win32.h"

#include <cwchar>

#include "console/background_mode_win32.h"
#include "notify/notifier_win32.h"
#include "notify/notify_lines.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

namespace {

void CopyText(wchar_t* field, size_t capacity, const std::string& text) {
  const std::wstring wide = Widen(text);
  wcsncpy(field, wide.c_str(), capacity - 1);
  field[capacity - 1] = L'\0';
}

}  // namespace

void ConsoleAlarmSignals::Flash(DWORD flags) {
  FLASHWINFO info = {};
  info.cbSize = sizeof info;
  info.hwnd = console_;
  info.dwFlags = flags;
  shell_.flash(&info);
}

// Caption and taskbar button, until the console comes to the front.
void ConsoleAlarmSignals::StartFlashing() { Flash(FLASHW_ALL | FLASHW_TIMERNOFG); }

void ConsoleAlarmSignals::StopFlashing() { Flash(FLASHW_STOP); }

// A balloon change of background mode's icon; an empty text takes a shown
// balloon away.
void ConsoleAlarmSignals::Balloon(const std::string& title, const std::string& text) {
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof data;
  data.hWnd = console_;
  data.uID = kTrayIconId;
  data.uFlags = NIF_INFO;
  CopyText(data.szInfo, sizeof data.szInfo / sizeof data.szInfo[0], text);
  CopyText(data.szInfoTitle, sizeof data.szInfoTitle / sizeof data.szInfoTitle[0], title);
  data.dwInfoFlags = NIIF_WARNING;
  shell_.notify(NIM_MODIFY, &data);
}

void ConsoleAlarmSignals::ShowBalloon(const std::string& title, const std::string& text) {
  Balloon(title, text);
  // The player's phone too (notify.ini); queued, so this tick loses no time.
  Notify(NotifyEvent::kCaptcha, NoticeTitle(NotifyEvent::kCaptcha), CaptchaContent(text));
}

void ConsoleAlarmSignals::HideBalloon() { Balloon("", ""); }

}  // namespace lumo
