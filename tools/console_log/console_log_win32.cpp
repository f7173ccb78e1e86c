// Prints the log lines of the running assistant's console, for the demo and
// for people watching a run from a shell:
//
//   console_log.exe [--wait TEXT] [--timeout SECONDS] [--rect yes]
//
// Waits (up to the time-out, default 30 s) for the console window and, with
// --wait, for a log line containing TEXT (in any console, when several
// assistants run); then prints every line as UTF-8
// (with --rect, first the console's screen rectangle as "WxH+X+Y").
// Exit code 0 when found, 1 on time-out.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "tests/support/log_list.h"

namespace {

const wchar_t kConsoleClass[] = L"LumoConsoleWindow";

std::vector<std::string> LogLines(HWND console) {
  return lumo_test::LogListLines(FindWindowExW(console, nullptr, L"ListBox", nullptr));
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring wanted;
  unsigned timeoutMs = 30000;
  bool printRect = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::wstring option = argv[i];
    if (option == L"--wait") wanted = argv[i + 1];
    else if (option == L"--timeout") timeoutMs = unsigned(std::wcstoul(argv[i + 1], nullptr, 10)) * 1000;
    else if (option == L"--rect") printRect = std::wstring(argv[i + 1]) == L"yes";
  }
  LocalFree(argv);
  const std::string wantedUtf8 = lumo::Narrow(wanted);

  DWORD start = GetTickCount();
  HWND console = nullptr;
  std::vector<std::string> lines;
  bool found = false;
  for (;;) {
    // With several assistants running, the console whose log has the line.
    for (HWND c = FindWindowW(kConsoleClass, nullptr); c && !found;
         c = FindWindowExW(nullptr, c, kConsoleClass, nullptr)) {
      console = c;
      lines = LogLines(console);
      found = wanted.empty();
      for (const std::string& line : lines) found = found || line.find(wantedUtf8) != std::string::npos;
    }
    if (found || GetTickCount() - start > timeoutMs) break;
    Sleep(100);
  }
  RECT r;
  if (printRect && console && GetWindowRect(console, &r)) {
    std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
  }
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (!console) std::fprintf(stderr, "console_log: no console window\n");
  else if (!found) std::fprintf(stderr, "console_log: no such line within the time-out\n");
  return found ? 0 : 1;
}
