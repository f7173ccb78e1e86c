// The game stand-in as a program of its own:
//
//   game_standin.exe --scenario FILE [--chain flash|chromium] [--size WxH]
//                    [--pos X,Y] [--record FILE]
//
// A scenario error ends it with exit code 2 and a message naming the file
// and the line. Test and demo equipment only; never part of the assistant.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "standin/standin_window_win32.h"

namespace {

const char kUsage[] =
    "usage: game_standin --scenario FILE [--chain flash|chromium] [--size WxH] [--pos X,Y] "
    "[--record FILE]";

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "game_standin: %s\n", message.c_str());
  std::fflush(stderr);
  ExitProcess(2);
}

bool ParsePair(const wchar_t* text, wchar_t sep, int& a, int& b) {
  wchar_t* end = nullptr;
  long first = std::wcstol(text, &end, 10);
  if (end == text || *end != sep) return false;
  const wchar_t* second = end + 1;
  long other = std::wcstol(second, &end, 10);
  if (end == second || *end != L'\0') return false;
  a = int(first);
  b = int(other);
  return true;
}

standin::WindowOptions ParseOptions() {
  standin::WindowOptions o;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; i < argc; i += 2) {
    std::wstring arg = argv[i];
    if (i + 1 >= argc) Die("missing value after an option\n" + std::string(kUsage));
    std::wstring value = argv[i + 1];
    if (arg == L"--scenario") {
      o.scenarioPath = value;
    } else if (arg == L"--record") {
      o.recordPath = value;
    } else if (arg == L"--chain" && (value == L"flash" || value == L"chromium")) {
      o.chromium = value == L"chromium";
    } else if (arg == L"--size") {
      if (!ParsePair(value.c_str(), L'x', o.width, o.height) || o.width <= 0 || o.height <= 0)
        Die("bad --size\n" + std::string(kUsage));
    } else if (arg == L"--pos") {
      if (!ParsePair(value.c_str(), L',', o.x, o.y)) Die("bad --pos\n" + std::string(kUsage));
    } else {
      Die(kUsage);
    }
  }
  LocalFree(argv);
  if (o.scenarioPath.empty()) Die(kUsage);
  return o;
}

}  // namespace

int main() {
  standin::WindowOptions options = ParseOptions();
  standin::Running running;
  std::string error;
  if (!standin::CreateStandIn(options, running, error)) Die(error);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
