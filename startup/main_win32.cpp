// The assistant's entry point: process state, the skin library, the start
// window and the message loop; everything else happens in handlers of that loop.
#include <windows.h>

#include "startup/skin_win32.h"
#include "startup/start_window_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  lumo::RecordProcessState();
  lumo::MapSkinLibrary();
  if (!lumo::CreateStartWindow()) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
