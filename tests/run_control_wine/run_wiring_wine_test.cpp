// The task engine on the real console: the start button starts and stops a
// run against the stand-in's game window, locking and saving as the boxes
// say; the screen-saver box and the background button reach their handlers;
// a new console loads the saved options.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "console/background_mode_win32.h"
#include "console/console_win32.h"
#include "console/run_wiring_win32.h"
#include "gamewindow/game_window_win32.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/log_list.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

using lumo_test::WaitUntil;

int CountLinesEndingWith(ConsoleWindow& console, const std::string& end) {
  return lumo_test::CountLinesEndingWith(lumo_test::LogListLines(console.Control("列表框1")), end);
}

bool HasLineEndingWith(ConsoleWindow& console, const std::string& end) {
  return CountLinesEndingWith(console, end) > 0;
}

class RunWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = Narrow(lumo_test::TempFilePath(L"Lumo_or") + L".ini");
    lumo_test::StandInOptions options;
    options.scenario = "scene city\nfill 0 0 2000 2000 0x203040\n";
    ASSERT_TRUE(standIn.Start(options));
    Open();
  }
  void TearDown() override {
    Close();
    DeleteFileA(settings.c_str());
  }
  void Open() {
    console = ConsoleWindow::Create(ConsoleVariant::XP);
    ASSERT_NE(console, nullptr);
    WireConsole(*console, settings);
    // The creation's own search finds the stand-in's game window.
    ASSERT_TRUE(WaitUntil([&] {
      return GameWindowOf(ConsoleVariant::XP).window.load() == standIn.game() &&
             console->Title() == console->NormalTitle();
    }, 20000));
  }
  void Close() {
    if (!console) return;
    if (console->Text("按钮1") == "停止") Click("按钮1");
    DestroyWindow(console->window());
    console = nullptr;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  void Click(const char* control) { SendMessageW(console->Control(control), BM_CLICK, 0, 0); }
  void Check(const char* control, bool checked) {
    SendMessageW(console->Control(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  lumo_test::StandIn standIn;
  ConsoleWindow* console = nullptr;
  std::string settings;
};

TEST_F(RunWiringTest, StartLocksAndSavesStopUnlocks) {
  Check("选择框2", true);    // 升级建筑
  Check("选择框30", true);   // 锁屏
  Check("选择框21", true);   // 是否记忆配置
  Click("按钮1");
  EXPECT_EQ(console->Text("按钮1"), "停止");
  EXPECT_TRUE(HasLineEndingWith(*console, "]升级城市运行中"));
  EXPECT_TRUE(HasLineEndingWith(*console, "]已保存最新配置文件"));
  EXPECT_FALSE(IsWindowEnabled(standIn.game()));
  char value[16] = {};
  GetPrivateProfileStringA(ToAnsi("选择框配置文件").c_str(), ToAnsi("Lumo选择框配置21").c_str(), "",
                           value, sizeof value, settings.c_str());
  EXPECT_STREQ(value, "1");

  // The chain moves on: the building task, checked but without routines,
  // idles on its step; the timers tick without handlers.
  Click("按钮1");
  EXPECT_EQ(console->Text("按钮1"), "开始");
  EXPECT_TRUE(HasLineEndingWith(*console, "]挂机停止"));
  EXPECT_TRUE(IsWindowEnabled(standIn.game()));
}

TEST_F(RunWiringTest, UncheckedBuildingHandsOverWithoutLockOrSave) {
  Check("选择框2", false);   // 升级建筑
  Check("选择框6", true);    // 征收
  Check("选择框30", false);
  Check("选择框21", false);
  Click("按钮1");
  EXPECT_EQ(console->Text("按钮1"), "停止");
  EXPECT_TRUE(IsWindowEnabled(standIn.game()));
  // 1600 ms later the building dispatcher hands over to the tax task.
  EXPECT_TRUE(WaitUntil([&] { return HasLineEndingWith(*console, "]征收中"); }, 15000));
  EXPECT_FALSE(HasLineEndingWith(*console, "]升级城市运行中"));
  EXPECT_FALSE(HasLineEndingWith(*console, "]已保存最新配置文件"));
  EXPECT_EQ(GetFileAttributesA(settings.c_str()), INVALID_FILE_ATTRIBUTES);
  Click("按钮1");
  EXPECT_EQ(CountLinesEndingWith(*console, "]挂机停止"), 1);
}

// Saved on one start, the options come back in the next console.
TEST_F(RunWiringTest, NextConsoleLoadsTheSavedOptions) {
  Check("选择框21", true);
  Check("选择框7", false);   // 农场
  SendMessageW(console->Control("组合框7"), CB_SETCURSEL, 2, 0);
  Click("按钮1");
  Close();
  Open();
  EXPECT_TRUE(console->IsChecked("选择框21"));
  EXPECT_FALSE(console->IsChecked("选择框7"));
  EXPECT_EQ(console->ComboIndex("组合框7"), 2);
}

// A settings file that cannot be written (a folder in its place): the start
// goes on and still reports the save.
TEST_F(RunWiringTest, UnwritableSettingsStillLogTheSave) {
  Close();
  ASSERT_TRUE(CreateDirectoryA(settings.c_str(), nullptr));
  Open();
  Check("选择框21", true);
  Click("按钮1");
  EXPECT_EQ(console->Text("按钮1"), "停止");
  EXPECT_TRUE(HasLineEndingWith(*console, "]已保存最新配置文件"));
  EXPECT_TRUE(GetFileAttributesA(settings.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  Close();
  RemoveDirectoryA(settings.c_str());
}

TEST_F(RunWiringTest, ScreenSaverBoxAndBackgroundButton) {
  Click("选择框19");
  EXPECT_TRUE(HasLineEndingWith(*console, "        拦截屏保"));
  Click("选择框19");
  EXPECT_TRUE(HasLineEndingWith(*console, "        关闭拦截"));
  Click("后台按钮");
  EXPECT_FALSE(IsWindowVisible(console->window()));
  EXPECT_EQ(console->Text("后台按钮"), "前台/F8");
  SendMessageW(console->window(), kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDOWN);
  EXPECT_TRUE(IsWindowVisible(console->window()));
  EXPECT_EQ(console->Text("后台按钮"), "后台/F8");
}

// F8 belongs to the console while it is open and does what the button and
// the tray icon do; held by someone else, the console says so once and the
// button still works. The console shows the program's own icon.
TEST_F(RunWiringTest, F8TogglesBackgroundModeAndTheConsoleShowsOurIcon) {
  EXPECT_FALSE(RegisterHotKey(nullptr, 1, 0, VK_F8)) << "the console does not hold F8";
  EXPECT_FALSE(HasLineEndingWith(*console, kHotKeyTakenLine));
  SendMessageW(console->window(), WM_HOTKEY, kBackgroundHotKeyId, MAKELPARAM(0, VK_F8));
  EXPECT_FALSE(IsWindowVisible(console->window()));
  EXPECT_EQ(console->Text("后台按钮"), "前台/F8");
  SendMessageW(console->window(), WM_HOTKEY, kBackgroundHotKeyId, MAKELPARAM(0, VK_F8));
  EXPECT_TRUE(IsWindowVisible(console->window()));
  EXPECT_EQ(console->Text("后台按钮"), "后台/F8");

  auto small = reinterpret_cast<HICON>(GetClassLongPtrW(console->window(), GCLP_HICONSM));
  ASSERT_NE(small, nullptr);
  EXPECT_NE(small, LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION)));
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(small, &info));
  BITMAP colour = {};
  GetObjectW(info.hbmColor, sizeof colour, &colour);
  EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  // Closed, the console lets F8 go; taken by another, the next console says so.
  Close();
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, 0, VK_F8));
  Open();
  EXPECT_EQ(CountLinesEndingWith(*console, kHotKeyTakenLine), 1);
  Click("后台按钮");
  EXPECT_FALSE(IsWindowVisible(console->window()));
  SendMessageW(console->window(), kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDOWN);
  EXPECT_TRUE(IsWindowVisible(console->window()));
  UnregisterHotKey(nullptr, 1);
}

// Before any game window is found the start button only shows the reminder
// and changes nothing.
TEST(RunWiringWithoutGame, StartShowsTheReminderAndChangesNothing) {
  ConsoleWindow* console = ConsoleWindow::Create(ConsoleVariant::XP);
  ASSERT_NE(console, nullptr);
  WireConsole(*console, Narrow(lumo_test::TempFilePath(L"Lumo_or") + L".ini"));
  ASSERT_TRUE(WaitUntil([] { return GameWindowOf(ConsoleVariant::XP).window.load() == nullptr; }));
  const LRESULT linesBefore = SendMessageW(console->Control("列表框1"), LB_GETCOUNT, 0, 0);

  // The message box is modal on this thread; another thread reads and closes it.
  std::atomic<bool> stop{false};
  std::string shown;
  std::thread closer([&] {
    while (!stop.load()) {
      HWND box = FindWindowW(L"#32770", nullptr);
      DWORD pid = 0;
      if (box) GetWindowThreadProcessId(box, &pid);
      // The box exists before its text is set: read it once it is shown.
      wchar_t text[256] = {};
      if (box && pid == GetCurrentProcessId() && IsWindowVisible(box) &&
          GetDlgItemTextW(box, 0xFFFF, text, 256) > 0) {
        shown = Narrow(text);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(20);
    }
  });
  SendMessageW(console->Control("按钮1"), BM_CLICK, 0, 0);
  stop = true;
  closer.join();
  EXPECT_EQ(shown, "请先进入游戏后打开辅助");
  EXPECT_EQ(console->Text("按钮1"), "开始");
  EXPECT_EQ(SendMessageW(console->Control("列表框1"), LB_GETCOUNT, 0, 0), linesBefore);

  // A game to find ends the console's search before the console goes.
  lumo_test::StandIn standIn;
  lumo_test::StandInOptions options;
  options.scenario = "scene city\nfill 0 0 2000 2000 0x203040\n";
  ASSERT_TRUE(standIn.Start(options));
  EXPECT_TRUE(WaitUntil([&] { return console->Title() == console->NormalTitle(); }, 20000));
  DestroyWindow(console->window());
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace
}  // namespace lumo
