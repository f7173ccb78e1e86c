// The assistant program beside the stand-in, driven through its console: a
// locked run started and stopped, the options saved beside the executable
// and loaded by the next launch, and a close during a locked run.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_layout.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/log_list.h"
#include "tests/support/standin_process.h"

namespace {

using lumo_test::WaitUntil;

const char kScenario[] = "scene city\nfill 0 0 2000 2000 0x203040\n";

class Assistant {
 public:
  ~Assistant() {
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      // Ended, its folder's lock is free for the next test's assistant.
      WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  bool Start() {
    std::wstring exe = lumo_test::ExecutableDirectory() + L"assistant.exe";
    return lumo_test::StartProgram(exe, L"", process_);
  }
  // The console, once its first game window search has ended.
  HWND WaitForConsole() {
    const std::wstring title = lumo::Widen(lumo::ConsoleTitle(lumo::ConsoleVariant::Win7));
    const std::wstring xpTitle = lumo::Widen(lumo::ConsoleTitle(lumo::ConsoleVariant::XP));
    HWND found = nullptr;
    WaitUntil([&] {
      found = nullptr;
      for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t text[256] = {};
        GetWindowTextW(w, text, 256);
        if (pid == process_.dwProcessId && (text == title || text == xpTitle) && IsWindowVisible(w)) {
          found = w;
        }
      }
      return found != nullptr;
    }, 30000);
    return found;
  }
  bool WaitExit(DWORD& code, unsigned timeoutMs = 20000) const {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.hProcess, &code) != 0;
  }

 private:
  PROCESS_INFORMATION process_ = {};
};

HWND ControlOf(HWND console, const std::string& name) {
  const auto& all = lumo::ConsoleControls();
  for (size_t i = 0; i < all.size(); ++i) {
    if (name == all[i].name) return GetDlgItem(console, 100 + static_cast<int>(i));
  }
  return nullptr;
}

std::string TextOf(HWND control) {
  wchar_t text[256] = {};
  GetWindowTextW(control, text, 256);
  return lumo::Narrow(text);
}

bool Checked(HWND console, const std::string& name) {
  return SendMessageW(ControlOf(console, name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND console, const std::string& name, bool checked) {
  if (Checked(console, name) != checked) SendMessageW(ControlOf(console, name), BM_CLICK, 0, 0);
}

bool HasLineEndingWith(HWND console, const std::string& tail) {
  const std::vector<std::string> lines = lumo_test::LogListLines(ControlOf(console, "列表框1"));
  return lumo_test::CountLinesEndingWith(lines, tail) > 0;
}

class RunControlE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = lumo_test::ExecutableDirectory() + L"Lumo_or.ini";
    DeleteFileW(settings.c_str());
    lumo_test::StandInOptions options;
    options.scenario = kScenario;
    ASSERT_TRUE(standIn.Start(options));
  }
  void TearDown() override { DeleteFileW(settings.c_str()); }

  std::wstring settings;
  lumo_test::StandIn standIn;
};

TEST_F(RunControlE2E, LockedRunSavedThenRelaunchedAndClosedWhileLocked) {
  {
    Assistant assistant;
    ASSERT_TRUE(assistant.Start());
    HWND console = assistant.WaitForConsole();
    ASSERT_NE(console, nullptr);
    HWND start = ControlOf(console, "按钮1");
    ASSERT_EQ(TextOf(start), "开始");
    SetChecked(console, "选择框2", true);   // 升级建筑
    SetChecked(console, "选择框30", true);  // 锁屏
    SetChecked(console, "选择框21", true);  // 是否记忆配置
    SetChecked(console, "选择框7", false);  // 农场
    SendMessageW(ControlOf(console, "组合框7"), CB_SETCURSEL, 2, 0);

    SendMessageW(start, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(start) == "停止"; }));
    EXPECT_TRUE(WaitUntil([&] { return HasLineEndingWith(console, "]升级城市运行中"); }));
    EXPECT_TRUE(HasLineEndingWith(console, "]已保存最新配置文件"));
    EXPECT_FALSE(IsWindowEnabled(standIn.game()));
    EXPECT_NE(GetFileAttributesW(settings.c_str()), INVALID_FILE_ATTRIBUTES);

    SendMessageW(start, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(start) == "开始"; }));
    EXPECT_TRUE(WaitUntil([&] { return HasLineEndingWith(console, "]挂机停止"); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(standIn.game()) != FALSE; }));
    PostMessageW(console, WM_CLOSE, 0, 0);
    DWORD code = 1;
    EXPECT_TRUE(assistant.WaitExit(code));
    EXPECT_EQ(code, 0u);
  }

  Assistant assistant;
  ASSERT_TRUE(assistant.Start());
  HWND console = assistant.WaitForConsole();
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(Checked(console, "选择框21"));
  EXPECT_TRUE(Checked(console, "选择框2"));
  EXPECT_FALSE(Checked(console, "选择框7"));
  EXPECT_EQ(SendMessageW(ControlOf(console, "组合框7"), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Checked(console, "选择框30"), lumo::FindControlDef("选择框30")->checked)
      << "锁屏 is not remembered";

  // Closing during a locked run enables the game window before the end.
  SetChecked(console, "选择框30", true);
  HWND start = ControlOf(console, "按钮1");
  SendMessageW(start, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(standIn.game()); }));
  PostMessageW(console, WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(assistant.WaitExit(code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(IsWindowEnabled(standIn.game()));
}

}  // namespace
