#include "console/console_options.h"

namespace lumo {

const char* const kStartButton = "按钮1";
const char* const kRunStopped = "开始";
const char* const kRunRunning = "停止";

const TaskBox kTaskBoxes[kChainTaskCount] = {
    {"选择框2", "升级建筑"},
    {"选择框6", "征收"},
    {"选择框8", "科技列队1→请选择升级的选项"},
    {"选择框5", "竞技"},
    {"选择框35", "招兵"},
    {"选择框16", "接受好友"},
    {"选择框4", "悬赏任务"},
    {"选择框7", "农场"},
    {"选择框13", "地下迷宫"},
    {"选择框20", "野外金矿"},
    {"选择框3", "野外挂战魂"},
};

const char* const kLockCheckBox = "选择框30";
const char* const kRememberCheckBox = "选择框21";
const char* const kFarmCheckBox = "选择框7";
const char* const kCropCombo = "组合框8";
const char* const kScheduleDone = "完成";

namespace {

// The technology queue's lines; the first line's box is the task's own.
struct TechLineControls {
  const char* checkBox;
  const char* combo;
  const char* countEdit;
};
constexpr TechLineControls kTechLineControls[kTechLines] = {
    {"选择框8", "组合框2", "编辑框11"},
    {"选择框9", "组合框3", "编辑框10"},
    {"选择框10", "组合框4", "编辑框7"},
    {"选择框11", "组合框5", "编辑框8"},
    {"选择框12", "组合框6", "编辑框9"},
};

constexpr const char* kPurpleRadio = "单选框13";  // 只接紫色任务

constexpr const char* kMazeResetCheckBox = "选择框33";  // 是否重置迷宫
constexpr const char* kMazeNoKeyRadio = "单选框8";      // 不使用
constexpr const char* kFloorLimitCheckBox = "选择框39";  // 限制扫荡到：
constexpr const char* kFloorLimitEdit = "编辑框13";

constexpr const char* kChestRadio = "单选框3";    // 打宝箱
constexpr const char* kReturnCombo = "组合框7";   // 回城时间：
constexpr const char* kKillCountLabel = "标签1";  // after 已刷了：

struct ScheduleControls {
  const char* checkBox;
  const char* hourEdit;
  const char* minuteEdit;
};
// In the order of Schedule.
constexpr ScheduleControls kSchedules[] = {
    {"选择框22", "编辑框14", "编辑框15"},  // BOSS1启动时间
    {"选择框23", "编辑框16", "编辑框17"},  // BOSS2启动时间
    {"选择框24", "编辑框18", "编辑框19"},  // BOSS3启动时间
    {"选择框38", "编辑框20", "编辑框21"},  // 多人竞技启动时间
};
constexpr const char* kClockHourLabel = "标签25";
constexpr const char* kClockMinuteLabel = "标签26";
constexpr const char* kDiamondRadio = "单选框5";       // 钻石增益
constexpr const char* kGiftRadio = "单选框6";          // 礼金增益
constexpr const char* kInspireCountEdit = "编辑框12";
constexpr const char* kReviveCheckBox = "选择框14";    // 立即复活
constexpr const char* kFightNowCheckBox = "选择框15";  // 立即战斗

// "技能1" to "技能5".
constexpr const char* kSkillCheckBoxes[kSkillKeys] = {"选择框25", "选择框27", "选择框29",
                                                      "选择框26", "选择框28"};
constexpr const char* kVipCheckBox = "选择框37";      // 开启VOR VIP功能
constexpr const char* kIdleCheckBox = "选择框18";     // 保持游戏不出现提示
constexpr const char* kCaptchaCheckBox = "选择框34";  // 验证码识别与报警

}  // namespace

double LeadingNumber(const std::string& text) {
  double value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool ConsoleOptions::TaskTicked(int position) {
  if (position < 0 || position >= kChainTaskCount) return false;
  return controls_.IsChecked(kTaskBoxes[position].checkBox);
}

bool ConsoleOptions::LockGameWindow() { return controls_.IsChecked(kLockCheckBox); }
bool ConsoleOptions::RememberSettings() { return controls_.IsChecked(kRememberCheckBox); }

TechLineOptions ConsoleOptions::TechLine(int line) {
  TechLineOptions options;
  if (line < 1 || line > kTechLines) return options;
  const TechLineControls& c = kTechLineControls[line - 1];
  options.count = LeadingNumber(controls_.Text(c.countEdit));
  options.choice = controls_.ComboIndex(c.combo);
  options.ticked = controls_.IsChecked(c.checkBox);
  return options;
}

BountyOptions ConsoleOptions::Bounty() { return BountyOptions{controls_.IsChecked(kPurpleRadio)}; }

FarmOptions ConsoleOptions::Farm() { return FarmOptions{controls_.ComboIndex(kCropCombo)}; }

MazeOptions ConsoleOptions::Maze() {
  MazeOptions options;
  options.resetMaze = controls_.IsChecked(kMazeResetCheckBox);
  options.useNoKey = controls_.IsChecked(kMazeNoKeyRadio);
  options.limitFloor = controls_.IsChecked(kFloorLimitCheckBox);
  options.floorText = controls_.Text(kFloorLimitEdit);
  return options;
}

FieldOptions ConsoleOptions::Field() {
  return FieldOptions{controls_.IsChecked(kChestRadio), controls_.ComboIndex(kReturnCombo)};
}

ScheduleOptions ConsoleOptions::ReadSchedule(Schedule schedule) {
  const ScheduleControls& c = kSchedules[static_cast<int>(schedule)];
  ScheduleOptions options;
  options.ticked = controls_.IsChecked(c.checkBox);
  options.hour = LeadingNumber(controls_.Text(c.hourEdit));
  options.minute = LeadingNumber(controls_.Text(c.minuteEdit));
  return options;
}

BossOptions ConsoleOptions::Boss() {
  BossOptions options;
  options.schedules = {ReadSchedule(Schedule::kBoss1), ReadSchedule(Schedule::kBoss2),
                       ReadSchedule(Schedule::kBoss3)};
  options.diamond = controls_.IsChecked(kDiamondRadio);
  options.gift = controls_.IsChecked(kGiftRadio);
  options.inspireCount = LeadingNumber(controls_.Text(kInspireCountEdit));
  options.reviveNow = controls_.IsChecked(kReviveCheckBox);
  options.fightNow = controls_.IsChecked(kFightNowCheckBox);
  return options;
}

MultiArenaOptions ConsoleOptions::MultiArena() {
  return MultiArenaOptions{ReadSchedule(Schedule::kMultiArena)};
}

SideOptions ConsoleOptions::Side() {
  SideOptions options;
  for (int i = 0; i < kSkillKeys; ++i) options.skills[static_cast<size_t>(i)] = controls_.IsChecked(kSkillCheckBoxes[i]);
  options.vip = controls_.IsChecked(kVipCheckBox);
  options.keepAwake = controls_.IsChecked(kIdleCheckBox);
  options.captchaAlarm = controls_.IsChecked(kCaptchaCheckBox);
  return options;
}

void ConsoleOptions::ShowClock(int hour, int minute) {
  controls_.SetText(kClockHourLabel, std::to_string(hour));
  controls_.SetText(kClockMinuteLabel, std::to_string(minute));
}

void ConsoleOptions::ShowKillCount(int32_t kills) {
  controls_.SetText(kKillCountLabel, std::to_string(kills));
}

void ConsoleOptions::MarkScheduleFired(Schedule schedule) {
  const ScheduleControls& c = kSchedules[static_cast<int>(schedule)];
  controls_.SetText(c.hourEdit, kScheduleDone);
  controls_.SetText(c.minuteEdit, kScheduleDone);
}

}  // namespace lumo
