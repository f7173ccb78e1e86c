// The camera of the give-up pictures on Windows: the game window captured on
// the routine's thread at the moment it gives up, then the PNG, the log's
// last lines and the folder's cap written on a thread of their own.
#pragma once

#include <windows.h>

#include <string>

#include "engine/console_access.h"
#include "gamewindow/game_window_win32.h"
#include "routines/give_up_snapshot.h"

namespace lumo {

// The "snapshots" folder beside the executable.
std::wstring SnapshotFolderPath();

class WindowSnapshotCamera final : public SnapshotCamera {
 public:
  // `logList` is the console's log list box, whose last lines go beside each
  // picture; `console` receives the line of a failed write.
  WindowSnapshotCamera(const GameWindowRecord& game, HWND logList, ConsoleAccess& console,
                       std::wstring folder = SnapshotFolderPath());

  void Take(const std::string& name) override;

 private:
  const GameWindowRecord& game_;
  HWND logList_;
  ConsoleAccess& console_;
  std::wstring folder_;
};

}  // namespace lumo
