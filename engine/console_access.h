// What the engine and the routines may do with the console, from any thread:
// append log lines, change the title, show the run state and set the timers'
// periods. The player's choices come as typed options (engine/run_options.h,
// routines/options.h); only the console knows its controls. The Win32
// console implements it; tests of portable logic implement it with a model.
#pragma once

#include <string>

namespace lumo {

// Selection requests that follow most log lines bring the newest line into
// view; kKeepSelection leaves the selection as it is.
constexpr int kSelectNewest = 1000;
constexpr int kKeepSelection = -1;

enum class ConsoleTimer { Follow = 1, ReturnToCity = 4, BossClock = 6, SideDuty = 11 };

class ConsoleAccess {
 public:
  virtual ~ConsoleAccess() = default;

  virtual std::string Title() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The variant's own title, shown while no game window search runs.
  virtual std::string NormalTitle() = 0;
  // False once the console has been closed: work that only serves the
  // console, such as the game window search, ends then.
  virtual bool IsOpen() { return true; }

  // The run state on the start button: "停止" while running, "开始" when
  // stopped.
  virtual void ShowRunState(bool running) = 0;

  // Log list: a plain line, or a line after the clock or date-time text.
  // selection is the index to select afterwards, or kKeepSelection.
  virtual void AppendLine(const std::string& line, int selection = kKeepSelection) = 0;
  virtual void AppendClockLine(const std::string& message, int selection = kSelectNewest) = 0;
  virtual void AppendDateTimeLine(const std::string& message, int selection = kSelectNewest) = 0;
  virtual void SetLogSelection(int index) = 0;

  // 0 stops the timer.
  virtual void SetTimerPeriod(ConsoleTimer timer, unsigned milliseconds) = 0;
};

}  // namespace lumo
