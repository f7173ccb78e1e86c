// The task engine on the real console: run control's services on Windows,
// one engine with real threads for the console of the process, and the
// console events that reach it (the start button, the screen-saver box, the
// background button, the timers' ticks and the console's closing).
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "console/console_win32.h"
#include "console/settings_file_win32.h"
#include "engine/run_control.h"

namespace lumo {

class ConsoleRunServices final : public RunControlServices {
 public:
  explicit ConsoleRunServices(ConsoleWindow& console,
                              std::string settingsPath = SettingsFilePath())
      : console_(console), settingsPath_(std::move(settingsPath)) {}

  void StartGameWindowSearch() override;
  bool GameWindowKnown() override;
  bool GameWindowGone() override;
  bool GameWindowLocked() override;
  void ShowMessageBox(const std::string& text) override;
  void EnableGameWindow(bool enable) override;
  void SaveSettings() override;

 private:
  HWND GameWindow() const;
  ConsoleWindow& console_;
  // The game window before the start click's own search cleared it: the
  // search finds that window again, and the lock must not miss it meanwhile.
  // A dispatcher's search for a vanished window writes it too.
  std::atomic<HWND> lastKnown_{nullptr};
  std::string settingsPath_;
};

// Binds the console to a task engine of its own: loads the settings file
// when it exists, sends the ticks of timers 4, 6 and 11 to the engine and
// handles the console's events listed above. Call once, right after the
// console is created.
void WireConsole(ConsoleWindow& console, const std::string& settingsPath = SettingsFilePath());

// The engine of the wired console, or null before WireConsole.
TaskEngine* CurrentEngine();

}  // namespace lumo
