// Background mode on both consoles, with and without moving the host browser:
// the console hidden behind the icon and back on a left click, the host
// browser off the screen's right edge and owned by the desktop, then at
// (1, 1) and free again, the window procedure replaced and restored; the
// icon's right-click menu with today's report.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "console/background_mode_win32.h"
#include "console/console_win32.h"
#include "console/report_writer_win32.h"
#include "platform/host_window_win32.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

using lumo_test::WaitUntil;

// The shell knows an icon when it accepts a change to it.
bool IconPresent(HWND owner) {
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kTrayIconId;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

RECT RectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

bool SameSize(const RECT& a, const RECT& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

struct Case {
  ConsoleVariant variant;
  bool moveHost;
};

class BackgroundTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    lumo_test::StandInOptions options;
    options.scenario = "scene city\nfill 0 0 2000 2000 0x203040\n";
    options.x = 200;
    options.y = 150;
    options.width = 400;
    options.height = 300;
    ASSERT_TRUE(standIn.Start(options));
    HostWindow.store(standIn.host());
    console = ConsoleWindow::Create(GetParam().variant);
    ASSERT_NE(console, nullptr);
    ownProc = GetWindowLongPtrW(console->window(), GWLP_WNDPROC);
    SendMessageW(console->Control("选择框1"), BM_SETCHECK,
                 GetParam().moveHost ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void TearDown() override {
    if (console && IsWindow(console->window())) DestroyWindow(console->window());
    HostWindow.store(nullptr);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  void Click(LPARAM mouse) { SendMessageW(console->window(), kTrayCallbackMessage, kTrayIconId, mouse); }

  lumo_test::StandIn standIn;
  ConsoleWindow* console = nullptr;
  LONG_PTR ownProc = 0;
};

TEST_P(BackgroundTest, EnterAndLeaveTwice) {
  HWND host = standIn.host();
  HWND window = console->window();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const RECT before = RectOf(host);
    EnterBackground(*console);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(console->Text("后台按钮"), "前台/F8");
    EXPECT_TRUE(IconPresent(window));
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(TrayWindowProc));
    if (GetParam().moveHost) {
      ASSERT_TRUE(WaitUntil([&] { return RectOf(host).left == screenWidth; }));
      EXPECT_EQ(RectOf(host).top, 1);
      EXPECT_TRUE(SameSize(RectOf(host), before));
      EXPECT_EQ(GetWindow(host, GW_OWNER), GetDesktopWindow());
    } else {
      EXPECT_TRUE(SameRect(before, RectOf(host)));
      EXPECT_EQ(GetWindow(host, GW_OWNER), nullptr);
    }

    // Moving over the icon and double clicks do nothing; the press restores.
    Click(WM_MOUSEMOVE);
    Click(WM_LBUTTONDBLCLK);
    Click(WM_RBUTTONDOWN);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IconPresent(window));
    Click(WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(window));
    if (GetParam().variant == ConsoleVariant::Win7) {
      RECT r = RectOf(window);
      EXPECT_EQ(r.left, (screenWidth - (r.right - r.left)) / 2);
      EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
    }
    EXPECT_EQ(console->Text("后台按钮"), "后台/F8");
    EXPECT_FALSE(IconPresent(window));
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), ownProc);
    EXPECT_EQ(GetWindow(host, GW_OWNER), nullptr);
    if (GetParam().moveHost) {
      ASSERT_TRUE(WaitUntil([&] { return RectOf(host).left == 1; }));
      EXPECT_EQ(RectOf(host).top, 1);
      EXPECT_TRUE(SameSize(RectOf(host), before));
    } else {
      EXPECT_TRUE(SameRect(before, RectOf(host)));
    }
  }
}

// Only the "后台/F8" caption lets the button act.
TEST_P(BackgroundTest, ButtonActsOnlyInTheForeground) {
  console->SetText("后台按钮", "前台/F8");
  EnterBackground(*console);
  EXPECT_TRUE(IsWindowVisible(console->window()));
  EXPECT_FALSE(IconPresent(console->window()));
}

// The re-add message keeps the icon; destroying the console deletes it.
TEST_P(BackgroundTest, ReAddAndDestroy) {
  HWND window = console->window();
  EnterBackground(*console);
  ASSERT_TRUE(IconPresent(window));
  SendMessageW(window, RegisterWindowMessageA("eMenu"), 0, 0);
  EXPECT_TRUE(IconPresent(window));
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kTrayIconId;
  DestroyWindow(window);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
}

// With the move box checked but no host window (none found, or closed since),
// the move is skipped: the console still goes to the tray and back, and the
// stand-in's window, no longer the host, stays where it is.
TEST_P(BackgroundTest, WithoutHostTheConsoleStillGoesToTheTray) {
  SendMessageW(console->Control("选择框1"), BM_SETCHECK, BST_CHECKED, 0);
  HWND closed = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  DestroyWindow(closed);
  const RECT before = RectOf(standIn.host());
  HWND window = console->window();
  for (HWND host : {HWND(nullptr), closed}) {
    SCOPED_TRACE(host ? "closed host" : "no host");
    HostWindow.store(host);
    EnterBackground(*console);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IconPresent(window));
    Click(WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IconPresent(window));
  }
  EXPECT_TRUE(SameRect(before, RectOf(standIn.host())));
}

// A right click (its button's release) opens the icon's menu: today's
// report, greyed while there is no page of today, and the notification test.
// Escape closes it and the console stays in the tray.
TEST_P(BackgroundTest, RightClickOpensTheMenuWithTodaysReport) {
  HWND window = console->window();
  EnterBackground(*console);
  std::wstring text, second;
  UINT state = 0, secondState = 0;
  int items = -1;
  std::thread watcher([&] {
    HWND menuWindow = nullptr;
    WaitUntil(
        [&] {
          menuWindow = FindWindowW(L"#32768", nullptr);
          return menuWindow != nullptr && IsWindowVisible(menuWindow);
        },
        30000);
    if (menuWindow == nullptr) return;
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    items = GetMenuItemCount(menu);
    wchar_t buffer[64] = {};
    GetMenuStringW(menu, 0, buffer, 64, MF_BYPOSITION);
    text = buffer;
    state = GetMenuState(menu, 0, MF_BYPOSITION);
    GetMenuStringW(menu, 1, buffer, 64, MF_BYPOSITION);
    second = buffer;
    secondState = GetMenuState(menu, 1, MF_BYPOSITION);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  // Returns once the menu has closed.
  Click(WM_RBUTTONUP);
  watcher.join();
  EXPECT_EQ(items, 2);
  EXPECT_EQ(text, L"打开今日报告");
  EXPECT_EQ((state & MF_GRAYED) != 0, !TodayReportExists());
  EXPECT_EQ(second, L"发送测试通知");
  EXPECT_EQ(secondState & MF_GRAYED, 0u);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(IconPresent(window));
  Click(WM_LBUTTONDOWN);
  EXPECT_TRUE(IsWindowVisible(window));
}

INSTANTIATE_TEST_SUITE_P(Consoles, BackgroundTest,
                         ::testing::Values(Case{ConsoleVariant::XP, false},
                                           Case{ConsoleVariant::XP, true},
                                           Case{ConsoleVariant::Win7, false},
                                           Case{ConsoleVariant::Win7, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.variant == ConsoleVariant::XP ? "XP" : "Win7") +
                                  (info.param.moveHost ? "_MovingHost" : "_HostStays");
                         });

}  // namespace
}  // namespace lumo
