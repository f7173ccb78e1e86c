// Screen-saver interception, the game window lock and the console's closing.
#pragma once

#include <windows.h>

#include "console/control_access.h"
#include "engine/console_access.h"

namespace lumo {

extern const char* const kScreenSaverCheckBox;  // "选择框19"
extern const char* const kScreenSaverBlocked;   // "        拦截屏保"
extern const char* const kScreenSaverReleased;  // "        关闭拦截"

// The click handler of "长时间挂机拦截屏保（长时间挂机必勾选）", after the click
// has changed the box: checked makes the screen saver inactive, unchecked
// active again, for this session only (the user profile is not written).
// The date-time line is added either way, without moving the selection.
void ToggleScreenSaverBlock(ControlAccess& controls, ConsoleAccess& console);

// Disables (locked) or enables the game window: a disabled window gets none
// of the user's clicks and keys, while messages posted to it still arrive.
// Lifting the lock also enables the window that was locked, should the
// stored game window have been cleared or replaced since (a search started
// by the stop click clears it). A missing or vanished window is ignored.
void LockGameWindow(HWND game, bool locked);

// The console is closing: the game window is enabled again and the process
// ends at once with exit code 0, running task threads included.
[[noreturn]] void ConsoleClosing(HWND game);

}  // namespace lumo
