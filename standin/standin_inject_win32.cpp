// game_standin_inject.dll: runs the stand-in's windows inside another
// program. Under Wine only a window of the capturing process can be captured,
// so an end-to-end test loads this library into the assistant's process (see
// tests/support) and the assistant then finds and captures the stand-in as it
// would the real game.
//
// The library reads its options from the environment variable
// LUMO_STANDIN_OPTIONS of the process it is loaded into: the stand-in's
// command-line options, for example
//   --scenario C:\t\tax.scn --record C:\t\rec.txt --chain flash --size 1000x600
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "standin/standin_window_win32.h"

namespace {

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

bool ParseOptions(const std::wstring& text, standin::WindowOptions& o) {
  int argc = 0;
  std::wstring line = L"x " + text;   // CommandLineToArgvW wants a program name first
  LPWSTR* argv = CommandLineToArgvW(line.c_str(), &argc);
  if (!argv) return false;
  bool ok = true;
  for (int i = 1; ok && i + 1 < argc; i += 2) {
    std::wstring arg = argv[i], value = argv[i + 1];
    if (arg == L"--scenario") o.scenarioPath = value;
    else if (arg == L"--record") o.recordPath = value;
    else if (arg == L"--chain") o.chromium = value == L"chromium";
    else if (arg == L"--size") ok = ParsePair(value.c_str(), L'x', o.width, o.height);
    else if (arg == L"--pos") ok = ParsePair(value.c_str(), L',', o.x, o.y);
    else ok = false;
  }
  ok = ok && argc % 2 == 1 && !o.scenarioPath.empty();
  LocalFree(argv);
  return ok;
}

DWORD WINAPI RunStandIn(void*) {
  wchar_t text[4096];
  DWORD n = GetEnvironmentVariableW(L"LUMO_STANDIN_OPTIONS", text, 4096);
  standin::WindowOptions options;
  if (n == 0 || n >= 4096 || !ParseOptions(text, options)) return 1;
  standin::Running running;
  std::string error;
  if (!standin::CreateStandIn(options, running, error)) return 2;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    // The windows need a thread of their own with a message loop; it starts
    // once the loader lock is released.
    HANDLE thread = CreateThread(nullptr, 0, RunStandIn, nullptr, 0, nullptr);
    if (thread) CloseHandle(thread);
  }
  return TRUE;
}
