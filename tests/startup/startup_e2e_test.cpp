// The assistant program from its start: with the host already running, with
// the host appearing late, and without a host.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "tests/support/assistant_run.h"
#include "tests/support/bitmap_words.h"
#include "tests/support/log_list.h"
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
        // Ended, its folder's lock is free for the next test's assistant.
        WaitForSingleObject(process_.hProcess, 10000);
      }
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }
  bool Start() {
    std::wstring exe = lumo_test::ExecutableDirectory() + L"assistant.exe";
    started_ = GetTickCount();
    return lumo_test::StartProgram(exe, L"", process_);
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

bool HasLineEndingWith(HWND console, const std::string& tail) {
  HWND list = FindWindowExW(console, nullptr, L"ListBox", nullptr);
  return lumo_test::CountLinesEndingWith(lumo_test::LogListLines(list), tail) > 0;
}

// The window's pixels as they are on screen.
std::vector<uint32_t> Grab(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  std::vector<uint32_t> pixels = lumo_test::ReadBitmapWords(memory, bitmap, w, h);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST(StartUp, ExecutableSelectsCommonControls6AndIsDpiAware) {
  std::wstring exe = lumo_test::ExecutableDirectory() + L"assistant.exe";
  HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);
  HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(found, nullptr);
  std::string manifest(static_cast<const char*>(LockResource(LoadResource(image, found))),
                       SizeofResource(image, found));
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
  FreeLibrary(image);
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

using lumo_test::ReportedWindowsVersion;

TEST(StartUp, SystemVersionChoosesTheConsoleVariant) {
  struct Case {
    const wchar_t* version;
    const char* titleEnd;
  } cases[] = {{L"winxp64", "XP"}, {L"win7", "WIN7+"}, {L"win10", "WIN7+"}};
  StandIn standIn;
  lumo_test::StandInOptions options;
  options.scenario = kScenario;
  ASSERT_TRUE(standIn.Start(options));
  for (const Case& c : cases) {
    ReportedWindowsVersion reported(c.version);
    ASSERT_TRUE(reported.ok());
    Assistant assistant;
    ASSERT_TRUE(assistant.Start());
    HWND console = nullptr;
    std::string title = std::string(kConsoleTitle) + c.titleEnd;
    EXPECT_TRUE(WaitUntil([&] { return (console = assistant.Window(title)) != nullptr; }))
        << "no console titled " << title;
    if (console) PostMessageW(console, WM_CLOSE, 0, 0);
    DWORD code = 1;
    EXPECT_TRUE(assistant.WaitExit(code));
  }
}

TEST(StartUp, HostMissingAsksAfterTwentyLookupsAndEnds) {
  ASSERT_EQ(FindWindowW(L"_New_Lumo", nullptr), nullptr);
  struct Answer { WPARAM button; } answers[] = {{IDCANCEL}};
  for (const Answer& a : answers) {
    Assistant assistant;
    ASSERT_TRUE(assistant.Start());
    // While the wait runs the start window shows its turning busy picture.
    HWND start = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      return (start = assistant.Window(kStartTitle)) != nullptr && IsWindowVisible(start);
    }));
    RECT frame;
    GetWindowRect(start, &frame);
    EXPECT_EQ(frame.right - frame.left, 126);
    EXPECT_EQ(frame.bottom - frame.top, 150);
    HWND picture = FindWindowExW(start, nullptr, L"LumoBusyPicture", nullptr);
    ASSERT_NE(picture, nullptr);
    RECT box120;
    GetClientRect(picture, &box120);
    EXPECT_EQ(box120.right, 120);
    EXPECT_EQ(box120.bottom, 120);
    const std::vector<uint32_t> first = Grab(picture);
    EXPECT_TRUE(WaitUntil([&] { return Grab(picture) != first; }, 1500));

    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindWindowW(nullptr, L"Lumo提示您")) != nullptr; }));
    // Twenty lookups 100 ms apart come first (the last one 1900 ms after the
    // first); the bound leaves room for the tick count's coarse steps.
    EXPECT_GE(GetTickCount() - assistant.started(), 1700u);
    EXPECT_FALSE(IsWindowVisible(start));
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
