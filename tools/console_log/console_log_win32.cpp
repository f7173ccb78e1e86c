// Prints the log lines of the running assistant's console, for the demo and
// for people watching a run from a shell:
//
//   console_log.exe [--wait TEXT] [--timeout SECONDS] [--rect yes]
//
// Waits (up to the time-out, default 30 s) for the console window and, with
// --wait, for a log line containing TEXT; then prints every line as UTF-8
// (with --rect, first the console's screen rectangle as "WxH+X+Y").
// Exit code 0 when found, 1 on time-out.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t kConsoleClass[] = L"LumoConsoleWindow";

std::vector<std::wstring> LogLines(HWND console) {
  std::vector<std::wstring> lines;
  HWND list = FindWindowExW(console, nullptr, L"ListBox", nullptr);
  if (!list) return lines;
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (length < 0) continue;
    std::wstring text(size_t(length) + 1, L'\0');
    LRESULT got = SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got < 0 ? 0 : size_t(got));
    lines.push_back(text);
  }
  return lines;
}

void PrintUtf8(const std::wstring& line) {
  int n = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), &out[0], n, nullptr, nullptr);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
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

  DWORD start = GetTickCount();
  HWND console = nullptr;
  std::vector<std::wstring> lines;
  bool found = false;
  for (;;) {
    if (!console) console = FindWindowW(kConsoleClass, nullptr);
    if (console) {
      lines = LogLines(console);
      found = wanted.empty();
      for (const std::wstring& line : lines) found = found || line.find(wanted) != std::wstring::npos;
    }
    if (found || GetTickCount() - start > timeoutMs) break;
    Sleep(100);
  }
  RECT r;
  if (printRect && console && GetWindowRect(console, &r)) {
    std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
  }
  for (const std::wstring& line : lines) PrintUtf8(line);
  if (!console) std::fprintf(stderr, "console_log: no console window\n");
  else if (!found) std::fprintf(stderr, "console_log: no such line within the time-out\n");
  return found ? 0 : 1;
}
