// The console window on Windows: both variants, their controls and tab
// pages, the log list, the balloon tip, the timers and the follow timer.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "console/console_layout.h"
#include "console/control_access.h"
#include "engine/console_access.h"
#include "console/control_mirror_win32.h"
#include "console/options_model.h"
#include "recognition/catalogue_win32.h"

namespace lumo {

// Work that a tick of 时钟4, 时钟6 or 时钟11 runs on the user-interface thread.
// It must return at once: the engine's tick only starts the timer's handler
// in a new thread, so a second thread per tick would be one thread too many.
using TimerWork = void (*)();
void SetTimerWork(ConsoleTimer timer, TimerWork work);

class ConsoleWindow final : public ConsoleAccess, public ControlAccess, public OptionsView {
 public:
  // Creates and shows the console of the variant and runs its creation
  // sequence: the follow timer at 200 ms, a game window search in its own
  // thread, the first tab page. Only one console exists in a process.
  static ConsoleWindow* Create(ConsoleVariant variant);
  // The console of this process, or null.
  static ConsoleWindow* Current();

  HWND window() const { return window_; }
  // The player's choices, kept in step with the controls; any thread.
  OptionsModel& options() { return options_; }
  // The variant's templates, built when the window is created.
  const TemplateSet& templates() const { return templates_; }
  ConsoleVariant variant() const { return variant_; }
  // Control access by name is for the console's own handlers and tests;
  // the engine and the routines read the options model.
  // The control of that name in the layout. A name the layout does not have
  // is a programming error: it answers null (reads as unchecked, empty, no
  // selection; writes go nowhere) and is reported once in the debug output.
  HWND Control(const std::string& name) const;
  int CurrentPage() const;  // 1 to 6
  void ShowPage(int page);
  // A balloon with the text at a screen position, without an icon.
  void ShowBalloonTip(const std::string& text, int x, int y);

  std::string Title() override;
  void SetTitle(const std::string& title) override;
  std::string NormalTitle() override;
  bool IsOpen() override;
  void ShowRunState(bool running) override;
  bool IsChecked(const std::string& control) override;
  int ComboIndex(const std::string& control) override;
  std::string Text(const std::string& control) override;
  void SetText(const std::string& control, const std::string& text) override;
  void AppendLine(const std::string& line, int selection = kKeepSelection) override;
  void AppendClockLine(const std::string& message, int selection = kSelectNewest) override;
  void AppendDateTimeLine(const std::string& message, int selection = kSelectNewest) override;
  void SetLogSelection(int index) override;
  void SetTimerPeriod(ConsoleTimer timer, unsigned milliseconds) override;
  void ShowOption(int slot, const OptionValue& value) override;
  void ShowLabel(const char* label, const std::string& text) override;

 private:
  explicit ConsoleWindow(ConsoleVariant variant) : variant_(variant) {}
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  void FollowHost();
  bool OnUiThread() const;

  ConsoleVariant variant_;
  TemplateSet templates_;
  HWND window_ = nullptr;
  std::atomic<bool> closed_{false};  // set when the window is destroyed
  HWND tab_ = nullptr;
  HWND balloon_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<HWND> controls_;  // one per layout control, in the layout's order
  // The options, which worker threads read without a message each, and what
  // keeps them in step with the controls.
  OptionsModel options_;
  ControlMirror mirror_;
};

}  // namespace lumo
