// The captcha alarm's signals on the real console: the taskbar flash asked
// for on the console's window until the captcha is gone, and in background
// mode one balloon per captcha on the tray icon, accepted by the shell and
// taken away with the captcha. The shell calls go through recorders that pass
// them on to the real functions.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/background_mode_win32.h"
#include "console/captcha_alarm_win32.h"
#include "console/console_win32.h"
#include "platform/host_window_win32.h"
#include "platform/text_conversion_win32.h"
#include "routines/captcha_alarm.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

struct FlashCall {
  HWND window;
  DWORD flags;
};
struct BalloonCall {
  HWND window;
  std::string title, text;
  BOOL accepted;
};
std::vector<FlashCall> flashes;
std::vector<BalloonCall> balloons;

BOOL WINAPI RecordFlash(PFLASHWINFO info) {
  flashes.push_back({info->hwnd, info->dwFlags});
  return FlashWindowEx(info);
}

BOOL WINAPI RecordNotify(DWORD message, PNOTIFYICONDATAW data) {
  const BOOL accepted = Shell_NotifyIconW(message, data);
  if (message == NIM_MODIFY && (data->uFlags & NIF_INFO))
    balloons.push_back({data->hWnd, Narrow(data->szInfoTitle), Narrow(data->szInfo), accepted});
  return accepted;
}

class CaptchaAlarmWine : public ::testing::Test {
 protected:
  void SetUp() override {
    flashes.clear();
    balloons.clear();
    lumo_test::StandInOptions options;
    options.scenario = "scene city\nfill 0 0 2000 2000 0x203040\n";
    options.width = 400;
    options.height = 300;
    ASSERT_TRUE(standIn.Start(options));
    HostWindow.store(standIn.host());
    console = ConsoleWindow::Create(ConsoleVariant::XP);
    ASSERT_NE(console, nullptr);
    AlarmShell shell;
    shell.flash = RecordFlash;
    shell.notify = RecordNotify;
    signals = std::make_unique<ConsoleAlarmSignals>(console->window(), shell);
    alarm = std::make_unique<CaptchaAlarm>(*signals);
  }
  void TearDown() override {
    if (console && IsWindow(console->window())) DestroyWindow(console->window());
    HostWindow.store(nullptr);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  // A captcha seen on `ticks` side-cycle ticks, then gone for two.
  void Captcha(int ticks, int minute) {
    LocalTime t;
    t.year = 2026, t.month = 12, t.day = 14, t.hour = 3, t.minute = minute;
    for (int i = 0; i < ticks; ++i) {
      t.second = i;
      alarm->Seen(t);
    }
    alarm->NotSeen();
    alarm->NotSeen();
  }

  lumo_test::StandIn standIn;
  ConsoleWindow* console = nullptr;
  std::unique_ptr<ConsoleAlarmSignals> signals;
  std::unique_ptr<CaptchaAlarm> alarm;
};

TEST_F(CaptchaAlarmWine, InBackgroundEachCaptchaFlashesAndShowsOneBalloon) {
  EnterBackground(*console);
  ASSERT_FALSE(IsWindowVisible(console->window()));
  Captcha(4, 10);
  Captcha(2, 20);

  const DWORD start = FLASHW_ALL | FLASHW_TIMERNOFG;
  ASSERT_EQ(flashes.size(), 4u);
  const DWORD expected[] = {start, FLASHW_STOP, start, FLASHW_STOP};
  for (size_t i = 0; i < flashes.size(); ++i) {
    EXPECT_EQ(flashes[i].window, console->window()) << i;
    EXPECT_EQ(flashes[i].flags, expected[i]) << i;
  }
  // Shown and taken away once per captcha, on the console's tray icon.
  ASSERT_EQ(balloons.size(), 4u);
  const std::string shown[] = {"2026年12月14日3时10分", "", "2026年12月14日3时20分", ""};
  for (size_t i = 0; i < balloons.size(); ++i) {
    EXPECT_EQ(balloons[i].window, console->window()) << i;
    EXPECT_EQ(balloons[i].text, shown[i]) << i;
    EXPECT_EQ(balloons[i].title, shown[i].empty() ? "" : "验证码报警") << i;
    EXPECT_TRUE(balloons[i].accepted) << "the shell refused balloon " << i;
  }
  LeaveBackground(*console);
}

TEST_F(CaptchaAlarmWine, InTheForegroundOnlyTheFlash) {
  ASSERT_TRUE(IsWindowVisible(console->window()));
  Captcha(3, 10);
  ASSERT_EQ(flashes.size(), 2u);
  EXPECT_EQ(flashes[0].flags, DWORD(FLASHW_ALL | FLASHW_TIMERNOFG));
  EXPECT_EQ(flashes[1].flags, DWORD(FLASHW_STOP));
  // Without the tray icon the shell shows no balloon.
  for (const BalloonCall& b : balloons) EXPECT_FALSE(b.accepted);
}

}  // namespace
}  // namespace lumo
