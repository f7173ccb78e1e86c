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

#include <string>

#include "standin/standin_window_win32.h"

namespace {

DWORD WINAPI RunStandIn(void*) {
  wchar_t text[4096];
  DWORD n = GetEnvironmentVariableW(L"LUMO_STANDIN_OPTIONS", text, 4096);
  standin::WindowOptions options;
  std::string error;
  if (n == 0 || n >= 4096) return 1;
  std::wstring commandLine = L"x " + std::wstring(text);  // a program name first
  if (!standin::ParseWindowOptions(commandLine.c_str(), options, error)) return 1;
  standin::Running running;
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
