#include "console_model.h"

#include <gtest/gtest.h>

#include "console/console_layout.h"
#include "console/console_options.h"
#include "engine/log_lines.h"

namespace lumo {

namespace {

// A name the layout does not have is a mistake in the code under test: it
// fails the running test (the real console reads it as unchecked or empty).
bool Known(const std::string& control) {
  if (FindControlDef(control)) return true;
  ADD_FAILURE() << "the console has no control named \"" << control << "\"";
  return false;
}

}  // namespace

ConsoleModel::ConsoleModel(Runtime& runtime) : runtime_(runtime), title_(NormalTitle()) {
  for (const ControlDef& def : ConsoleControls()) {
    if (OptionSlotOf(def.name) >= 0) continue;
    if (def.kind == ControlKind::CheckBox || def.kind == ControlKind::Radio) {
      checked_[def.name] = def.checked;
    } else {
      text_[def.name] = def.text ? def.text : "";
    }
  }
  options_.SetView(this);
}

std::string ConsoleModel::Title() {
  std::lock_guard<std::mutex> lock(mutex_);
  return title_;
}
void ConsoleModel::SetTitle(const std::string& title) {
  std::lock_guard<std::mutex> lock(mutex_);
  title_ = title;
}
std::string ConsoleModel::NormalTitle() { return ConsoleTitle(ConsoleVariant::XP); }
void ConsoleModel::ShowRunState(bool running) {
  SetText(kStartButton, running ? kRunRunning : kRunStopped);
}

bool ConsoleModel::IsChecked(const std::string& control) {
  if (!Known(control)) return false;
  const int slot = OptionSlotOf(control);
  if (slot >= 0) return options_.Value(slot).checked;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = checked_.find(control);
  return it != checked_.end() && it->second;
}
int ConsoleModel::ComboIndex(const std::string& control) {
  if (!Known(control)) return -1;
  const int slot = OptionSlotOf(control);
  return slot >= 0 ? options_.Value(slot).index : -1;
}
std::string ConsoleModel::Text(const std::string& control) {
  if (!Known(control)) return std::string();
  const int slot = OptionSlotOf(control);
  if (slot >= 0) return options_.Value(slot).text;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = text_.find(control);
  return it == text_.end() ? std::string() : it->second;
}
void ConsoleModel::SetText(const std::string& control, const std::string& text) {
  if (!Known(control)) return;
  const int slot = OptionSlotOf(control);
  if (slot >= 0) {
    OptionValue value = options_.Value(slot);
    value.text = text;
    options_.Set(slot, value);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  text_[control] = text;
}
void ConsoleModel::AppendLine(const std::string& line, int selection) {
  int64_t now = runtime_.NowMs();
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back({now, line, selection});
}
void ConsoleModel::AppendClockLine(const std::string& message, int selection) {
  AppendLine(ClockLine(runtime_.LocalNow(), message), selection);
}
void ConsoleModel::AppendDateTimeLine(const std::string& message, int selection) {
  AppendLine(DateTimeText(runtime_.LocalNow()) + message, selection);
}
void ConsoleModel::SetLogSelection(int) {}

void ConsoleModel::SetTimerPeriod(ConsoleTimer timer, unsigned milliseconds) {
  unsigned generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    period_[timer] = milliseconds;
    generation = ++generation_[timer];
    ++setCalls_[timer];
  }
  if (milliseconds == 0) return;
  // Setting a running timer again restarts its period, as SetTimer does.
  runtime_.StartThread([this, timer, generation, milliseconds] {
    for (;;) {
      runtime_.Sleep(milliseconds);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation_[timer] != generation) return;
      }
      if (onTick) onTick(timer);
    }
  });
}

void ConsoleModel::SetChecked(const std::string& control, bool checked) {
  if (!Known(control)) return;
  const int slot = OptionSlotOf(control);
  if (slot >= 0) {
    OptionValue value = options_.Value(slot);
    value.checked = checked;
    options_.Set(slot, value);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  checked_[control] = checked;
}
void ConsoleModel::SetComboIndex(const std::string& control, int index) {
  if (!Known(control)) return;
  const int slot = OptionSlotOf(control);
  if (slot < 0) {
    ADD_FAILURE() << "\"" << control << "\" holds no option";
    return;
  }
  OptionValue value = options_.Value(slot);
  value.index = index;
  options_.Set(slot, value);
}

std::vector<LoggedLine> ConsoleModel::Lines() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}
std::vector<std::string> ConsoleModel::LineTexts() {
  std::vector<std::string> texts;
  for (const LoggedLine& l : Lines()) texts.push_back(l.text);
  return texts;
}
unsigned ConsoleModel::TimerPeriod(ConsoleTimer timer) {
  std::lock_guard<std::mutex> lock(mutex_);
  return period_[timer];
}
int ConsoleModel::SetTimerCalls(ConsoleTimer timer) {
  std::lock_guard<std::mutex> lock(mutex_);
  return setCalls_[timer];
}

}  // namespace lumo
