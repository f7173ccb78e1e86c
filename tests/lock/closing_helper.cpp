// Stands in for an assistant whose console closes: keeps a worker thread
// busy, then runs the closing handler for the game window given as a number.
#include <windows.h>

#include <cstdlib>
#include <thread>

#include "console/screen_saver_lock_win32.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HWND game = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
  std::thread([] {
    for (;;) Sleep(1000);
  }).detach();
  lumo::ConsoleClosing(game);
}
