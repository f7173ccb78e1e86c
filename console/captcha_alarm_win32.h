// The captcha alarm's signals on Windows: the console's taskbar button
// flashes until the console is brought to the front, and the tray icon of
// background mode shows a balloon. Called from side-cycle threads; both calls
// work on any thread and touch no state of the console.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "routines/captcha_alarm.h"

namespace lumo {

// The two shell calls, replaceable so that a test can see what was asked.
struct AlarmShell {
  BOOL(WINAPI* flash)(PFLASHWINFO info) = FlashWindowEx;
  BOOL(WINAPI* notify)(DWORD message, PNOTIFYICONDATAW data) = Shell_NotifyIconW;
};

class ConsoleAlarmSignals final : public AlarmSignals {
 public:
  explicit ConsoleAlarmSignals(HWND console, AlarmShell shell = AlarmShell())
      : console_(console), shell_(shell) {}

  void StartFlashing() override;
  void StopFlashing() override;
  // Outside background mode there is no icon, and the shell refuses the
  // balloon: nothing is shown.
  void ShowBalloon(const std::string& title, const std::string& text) override;
  void HideBalloon() override;

 private:
  void Flash(DWORD flags);
  void Balloon(const std::string& title, const std::string& text);

  HWND console_;
  AlarmShell shell_;
};

}  // namespace lumo
