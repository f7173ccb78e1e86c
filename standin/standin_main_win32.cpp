// The game stand-in as a program of its own:
//
//   game_standin.exe --scenario FILE [--chain flash|chromium] [--size WxH]
//                    [--pos X,Y] [--record FILE] [--title TEXT]
//
// A scenario error ends it with exit code 2 and a message naming the file
// and the line. Test and demo equipment only; never part of the assistant.
#include <windows.h>

#include <cstdio>
#include <string>

#include "standin/standin_window_win32.h"

namespace {

const char kUsage[] =
    "usage: game_standin --scenario FILE [--chain flash|chromium] [--console xp|win7] "
    "[--size WxH] [--pos X,Y] [--record FILE] [--title TEXT]";

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "game_standin: %s\n", message.c_str());
  std::fflush(stderr);
  ExitProcess(2);
}

}  // namespace

int main() {
  standin::WindowOptions options;
  standin::Running running;
  std::string error;
  if (!standin::ParseWindowOptions(GetCommandLineW(), options, error)) Die(error + "\n" + kUsage);
  if (!standin::CreateStandIn(options, running, error)) Die(error);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
