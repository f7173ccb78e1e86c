// The console in memory, for engine tests: the options model the real
// console holds (every option at the layout's default), the other controls'
// texts, log lines kept with their virtual time, and timers that tick on the
// test's virtual-time runtime. Tests set and read controls by name: a bound
// control's value is its option's. A control name the layout does not have
// fails the running test instead of reading as unchecked or empty.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "console/control_access.h"
#include "engine/console_access.h"
#include "engine/runtime.h"
#include "console/options_model.h"

namespace lumo {

struct LoggedLine {
  int64_t ms;
  std::string text;
  int selection;  // what the writer asked to select afterwards
};

class ConsoleModel : public ConsoleAccess, public ControlAccess, public OptionsView {
 public:
  explicit ConsoleModel(Runtime& runtime);

  // What a tick of timer 4, 6 or 11 calls (the engine's OnTimerTick).
  std::function<void(ConsoleTimer)> onTick;

  std::string Title() override;
  void SetTitle(const std::string& title) override;
  std::string NormalTitle() override;
  void ShowRunState(bool running) override;
  bool IsChecked(const std::string& control) override;
  int ComboIndex(const std::string& control) override;
  std::string Text(const std::string& control) override;
  void SetText(const std::string& control, const std::string& text) override;
  void AppendLine(const std::string& line, int selection) override;
  void AppendClockLine(const std::string& message, int selection) override;
  void AppendDateTimeLine(const std::string& message, int selection) override;
  void SetLogSelection(int index) override;
  void SetTimerPeriod(ConsoleTimer timer, unsigned milliseconds) override;

  // What the routines and run control read.
  OptionsModel& options() { return options_; }
  void ShowOption(int, const OptionValue&) override {}
  void ShowLabel(const char* label, const std::string& text) override { SetText(label, text); }

  void SetChecked(const std::string& control, bool checked);
  void SetComboIndex(const std::string& control, int index);

  std::vector<LoggedLine> Lines();
  std::vector<std::string> LineTexts();
  unsigned TimerPeriod(ConsoleTimer timer);
  int SetTimerCalls(ConsoleTimer timer);

 private:
  Runtime& runtime_;
  std::mutex mutex_;
  std::string title_;
  OptionsModel options_;
  std::map<std::string, bool> checked_;  // controls without an option
  std::map<std::string, std::string> text_;
  std::vector<LoggedLine> lines_;
  std::map<ConsoleTimer, unsigned> period_;
  std::map<ConsoleTimer, unsigned> generation_;
  std::map<ConsoleTimer, int> setCalls_;
};

}  // namespace lumo
