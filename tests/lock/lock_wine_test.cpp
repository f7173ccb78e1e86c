// Screen-saver interception and the game window lock: the system's flag and
// the log lines, the user's clicks refused while the assistant's posted
// clicks still arrive, and the console's closing that enables the game again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "console/console_win32.h"
#include "console/screen_saver_lock_win32.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/log_list.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

using lumo_test::Recorded;
using lumo_test::StandIn;
using lumo_test::WaitUntil;

bool ScreenSaverActive() {
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active != FALSE;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ScreenSaverBlock, FollowsTheBoxAndLogsWithoutMovingTheSelection) {
  ConsoleWindow* console = ConsoleWindow::Create(ConsoleVariant::XP);
  ASSERT_NE(console, nullptr);
  HWND list = console->Control("列表框1");
  HWND box = console->Control("选择框19");
  console->AppendLine("first", 0);
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
  ASSERT_TRUE(ScreenSaverActive());

  struct { bool check; bool active; const char* line; } rows[] = {
      {true, false, "        拦截屏保"}, {false, true, "        关闭拦截"}, {true, false, "        拦截屏保"}};
  int count = 1;
  for (const auto& row : rows) {
    SendMessageW(box, BM_SETCHECK, row.check ? BST_CHECKED : BST_UNCHECKED, 0);
    ToggleScreenSaverBlock(*console, *console);
    EXPECT_EQ(ScreenSaverActive(), row.active) << row.line;
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), ++count);
    const std::vector<std::string> last = lumo_test::LogListLines(list, size_t(count - 1));
    ASSERT_EQ(last.size(), 1u);
    const std::string& line = last.front();
    EXPECT_TRUE(EndsWith(line, row.line)) << line;
    EXPECT_NE(line.find("年"), std::string::npos) << "a date-time line: " << line;
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0) << "the selection stays";
  }
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
  DestroyWindow(console->window());
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

class GameLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumo_test::StandInOptions options;
    options.scenario = "scene city\nfill 0 0 2000 2000 0x203040\n";
    options.x = 100;
    options.y = 100;
    options.width = 400;
    options.height = 300;
    ASSERT_TRUE(standIn.Start(options));
    SetForegroundWindow(standIn.host());
  }

  // A click of the user's own mouse at a point of the game window's client area.
  void UserClick(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(standIn.game(), &p);
    SetCursorPos(p.x, p.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
  }
  bool ArrivedAt(int x, int y, unsigned timeoutMs = 10000) {
    return standIn.WaitForRecord(
        [&](const Recorded& r) {
          return r.message == WM_LBUTTONDOWN && r.lParam == static_cast<uint64_t>(MAKELPARAM(x, y));
        },
        timeoutMs);
  }
  bool EverArrivedAt(int x, int y) {
    for (const Recorded& r : standIn.Messages(WM_LBUTTONDOWN, WM_LBUTTONDOWN)) {
      if (r.lParam == static_cast<uint64_t>(MAKELPARAM(x, y))) return true;
    }
    return false;
  }

  StandIn standIn;
};

// The user's own clicks on the locked window are refused by the system
// (a disabled window gets no input). Under Wine that refusal cannot be
// observed in order: hardware input is handled after posted messages, so a
// test cannot tell when the refused click was looked at. What the lock
// relies on is checked here: the window is disabled, posted clicks still
// arrive, and the user's clicks arrive again once it is enabled.
TEST_F(GameLockTest, LockedWindowIsDisabledAndPostedClicksArrive) {
  UserClick(20, 30);
  ASSERT_TRUE(ArrivedAt(20, 30)) << "the user's click reaches the unlocked game";

  LockGameWindow(standIn.game(), true);
  EXPECT_FALSE(IsWindowEnabled(standIn.game()));
  PostMessageW(standIn.game(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 70));
  PostMessageW(standIn.game(), WM_LBUTTONUP, 0, MAKELPARAM(60, 70));
  EXPECT_TRUE(ArrivedAt(60, 70)) << "the assistant's posted click";

  LockGameWindow(standIn.game(), false);
  EXPECT_TRUE(IsWindowEnabled(standIn.game()));
}

// A stop that finds the stored game window cleared still enables the
// window it locked.
TEST_F(GameLockTest, LiftingEnablesTheLockedWindowWhenTheStoredOneIsGone) {
  LockGameWindow(standIn.game(), true);
  ASSERT_FALSE(IsWindowEnabled(standIn.game()));
  LockGameWindow(nullptr, false);
  EXPECT_TRUE(IsWindowEnabled(standIn.game()));
}

TEST_F(GameLockTest, MissingWindowIsIgnored) {
  LockGameWindow(nullptr, true);
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  DestroyWindow(gone);
  LockGameWindow(gone, true);
  EXPECT_TRUE(IsWindowEnabled(standIn.game()));
}

// A process whose console closes during a locked run, with a worker thread
// still busy: the game window is enabled again and the process ends with 0.
TEST_F(GameLockTest, ClosingEnablesTheGameAndEndsTheProcess) {
  LockGameWindow(standIn.game(), true);
  ASSERT_FALSE(IsWindowEnabled(standIn.game()));
  std::wstring exe = lumo_test::ExecutableDirectory() + L"lock_closing_helper.exe";
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(lumo_test::StartProgram(
      exe, std::to_wstring(reinterpret_cast<uintptr_t>(standIn.game())), process));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(IsWindowEnabled(standIn.game()));
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

}  // namespace
}  // namespace lumo
