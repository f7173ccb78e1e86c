// The options the engine and the routines read, mapped to the console's
// controls: which control holds which choice, and how its state becomes a
// typed value. The one place outside the settings file's table that names
// controls; the run state's captions live here too.
#pragma once

#include <string>

#include "console/control_access.h"
#include "routines/options.h"

namespace lumo {

// The start button and its captions: the run state as the player sees it.
extern const char* const kStartButton;  // "按钮1"
extern const char* const kRunStopped;   // "开始"
extern const char* const kRunRunning;   // "停止"

// The chain's check boxes in chain order ("选择框2" for the building task,
// ...), with their captions; kChainTaskCount of them.
constexpr int kChainTaskCount = 11;
struct TaskBox {
  const char* checkBox;
  const char* caption;
};
extern const TaskBox kTaskBoxes[kChainTaskCount];

extern const char* const kLockCheckBox;      // "选择框30" "锁屏"
extern const char* const kRememberCheckBox;  // "选择框21" "是否记忆配置"
extern const char* const kFarmCheckBox;      // "选择框7" "农场"
extern const char* const kCropCombo;         // "组合框8"

// What a fired clock entry leaves in its hour and minute edits.
extern const char* const kScheduleDone;  // "完成"

class ConsoleOptions final : public OptionsSource {
 public:
  explicit ConsoleOptions(ControlAccess& controls) : controls_(controls) {}

  bool TaskTicked(int position) override;
  bool LockGameWindow() override;
  bool RememberSettings() override;

  TechLineOptions TechLine(int line) override;
  BountyOptions Bounty() override;
  FarmOptions Farm() override;
  MazeOptions Maze() override;
  FieldOptions Field() override;
  BossOptions Boss() override;
  MultiArenaOptions MultiArena() override;
  SideOptions Side() override;

  void ShowClock(int hour, int minute) override;
  void ShowKillCount(int32_t kills) override;
  void MarkScheduleFired(Schedule schedule) override;

 private:
  ScheduleOptions ReadSchedule(Schedule schedule);
  ControlAccess& controls_;
};

// The numeric value of an edit's text: its leading decimal number, 0 when
// the text does not begin with one.
double LeadingNumber(const std::string& text);

}  // namespace lumo
