#include "console/screen_saver_lock_win32.h"

#include <atomic>

namespace lumo {

const char* const kScreenSaverCheckBox = "选择框19";
const char* const kScreenSaverBlocked = "        拦截屏保";
const char* const kScreenSaverReleased = "        关闭拦截";

void ToggleScreenSaverBlock(ControlAccess& controls, ConsoleAccess& console) {
  const bool block = controls.IsChecked(kScreenSaverCheckBox);
  // A failure changes nothing that the user could act on; the line follows anyway.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, block ? FALSE : TRUE, nullptr, SPIF_SENDCHANGE);
  console.AppendDateTimeLine(block ? kScreenSaverBlocked : kScreenSaverReleased, kKeepSelection);
}

namespace {

std::atomic<HWND> lockedWindow{nullptr};

void Enable(HWND window, bool enable) {
  if (window && IsWindow(window)) EnableWindow(window, enable ? TRUE : FALSE);
}

}  // namespace

void LockGameWindow(HWND game, bool locked) {
  if (locked) {
    if (game && IsWindow(game)) lockedWindow.store(game, std::memory_order_relaxed);
    Enable(game, false);
    return;
  }
  Enable(game, true);
  HWND previous = lockedWindow.exchange(nullptr, std::memory_order_relaxed);
  if (previous != game) Enable(previous, true);
}

void ConsoleClosing(HWND game) {
  LockGameWindow(game, false);
  ExitProcess(0);
}

}  // namespace lumo
