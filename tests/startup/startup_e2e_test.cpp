// The assistant program from its start: with the host already running, with
// the host appearing late, and without a host.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "startup/host_window_win32.h"
#include "tests/support/standin_process.h"

using lumo_test::StandIn;
using lumo_test::WaitUntil;

namespace {

const char kScenario[] = "scene city\nfill 0 0 2000 2000 0x203040\n";

class Assistant {
 public:
  ~Assistant() {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
      }
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }
  bool Start() {
    std::wstring exe = lumo_test::ExecutableDirectory() + L"assistant.exe";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + exe + L"\"";
    started_ = GetTickCount();
    return CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process_) != 0;
  }
  DWORD started() const { return started_; }
  // A top-level window of the assistant whose title begins with prefix.
  HWND Window(const std::string& prefix) const {
    struct Search { DWORD pid; std::wstring prefix; HWND found; } s{process_.dwProcessId,
                                                                    lumo::Widen(prefix), nullptr};
    EnumWindows(
        [](HWND w, LPARAM l) -> BOOL {
          auto* s = reinterpret_cast<Search*>(l);
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          wchar_t title[256] = {};
          GetWindowTextW(w, title, 256);
          if (pid == s->pid && std::wstring(title).compare(0, s->prefix.size(), s->prefix) == 0) {
            s->found = w;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  bool WaitExit(DWORD& code, unsigned timeoutMs = 20000) const {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.hProcess, &code) != 0;
  }

 private:
  PROCESS_INFORMATION process_ = {};
  DWORD started_ = 0;
};

const char kConsoleTitle[] = "Lumo游戏浏览器Oriel辅助0.1 0.2_";
const char kStartTitle[] = "Lumo游戏浏览器Oriel辅助";

std::vector<std::string> LogLines(HWND console) {
  std::vector<std::string> lines;
  HWND list = FindWindowExW(console, nullptr, L"ListBox", nullptr);
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    lines.push_back(lumo::Narrow(text));
  }
  return lines;
}

bool HasLineEndingWith(HWND console, const std::string& tail) {
  for (const std::string& line : LogLines(console)) {
    if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
      return true;
    }
  }
  return false;
}

TEST(StartUp, HostRunningOpensConsoleBesideItAndFindsTheGame) {
  StandIn standIn;
  lumo_test::StandInOptions options;
  options.scenario = kScenario;
  options.x = 60;
  options.y = 40;
  ASSERT_TRUE(standIn.Start(options));
  Assistant assistant;
  ASSERT_TRUE(assistant.Start());
  HWND console = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (console = assistant.Window(kConsoleTitle)) != nullptr; }));
  RECT host;
  GetWindowRect(standIn.host(), &host);
  EXPECT_TRUE(WaitUntil([&] {
    RECT r;
    GetWindowRect(console, &r);
    return r.left == host.left && r.top == host.top + 130;
  }));
  // The start window is hidden once the console follows the host.
  HWND start = assistant.Window(kStartTitle);
  EXPECT_TRUE(WaitUntil([&] {
    HWND s = nullptr;
    return (s = FindWindowW(L"LumoStartWindow", nullptr)) != nullptr && !IsWindowVisible(s);
  })) << start;
  EXPECT_TRUE(WaitUntil([&] { return HasLineEndingWith(console, "]游戏窗口高为：600"); }));
  EXPECT_TRUE(HasLineEndingWith(console, "]游戏窗口宽为：1000"));
  PostMessageW(console, WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(assistant.WaitExit(code));
  EXPECT_EQ(code, 0u);
}

TEST(StartUp, HostStartedLateIsStillFound) {
  Assistant assistant;
  ASSERT_TRUE(assistant.Start());
  ASSERT_TRUE(WaitUntil([&] { return assistant.Window(kStartTitle) != nullptr; }));
  // The host appears part-way through the 20 lookups of about 100 ms each.
  Sleep(700);
  StandIn standIn;
  lumo_test::StandInOptions options;
  options.scenario = kScenario;
  options.inProcess = true;
  ASSERT_TRUE(standIn.Start(options));
  HWND console = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (console = assistant.Window(kConsoleTitle)) != nullptr; }));
  EXPECT_EQ(FindWindowW(nullptr, L"Lumo提示您"), nullptr);
  if (console) PostMessageW(console, WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(assistant.WaitExit(code));
}

TEST(StartUp, HostMissingAsksAfterTwentyLookupsAndEnds) {
  ASSERT_EQ(FindWindowW(L"_New_Lumo", nullptr), nullptr);
  struct Answer { WPARAM button; } answers[] = {{IDCANCEL}};
  for (const Answer& a : answers) {
    Assistant assistant;
    ASSERT_TRUE(assistant.Start());
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindWindowW(nullptr, L"Lumo提示您")) != nullptr; }));
    // Twenty lookups 100 ms apart come first.
    EXPECT_GE(GetTickCount() - assistant.started(), 1900u);
    HWND start = FindWindowW(L"LumoStartWindow", nullptr);
    EXPECT_TRUE(start == nullptr || !IsWindowVisible(start));
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    EXPECT_EQ(lumo::Narrow(text),
              "此辅助必须使用Lumo浏览器才能正常使用，立即前去下载浏览器并使用吗？");
    PostMessageW(box, WM_COMMAND, a.button, 0);
    DWORD code = 1;
    EXPECT_TRUE(assistant.WaitExit(code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(assistant.Window(kConsoleTitle), nullptr);
  }
}

}  // namespace
