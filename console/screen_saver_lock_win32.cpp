#include "console/screen_saver_lock_win32.h"

namespace lumo {

const char* const kScreenSaverCheckBox = "选择框19";
const char* const kScreenSaverBlocked = "        拦截屏保";
const char* const kScreenSaverReleased = "        关闭拦截";

void ToggleScreenSaverBlock(ConsoleAccess& console) {
  const bool block = console.IsChecked(kScreenSaverCheckBox);
  // A failure changes nothing that the user could act on; the line follows anyway.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, block ? FALSE : TRUE, nullptr, SPIF_SENDCHANGE);
  console.AppendDateTimeLine(block ? kScreenSaverBlocked : kScreenSaverReleased, kKeepSelection);
}

void LockGameWindow(HWND game, bool locked) {
  if (game && IsWindow(game)) EnableWindow(game, locked ? FALSE : TRUE);
}

void ConsoleClosing(HWND game) {
  LockGameWindow(game, false);
  ExitProcess(0);
}

}  // namespace lumo
