#include "console/options_model.h"

#include <set>

#include "console/console_layout.h"
#include "routines/task_table.h"
#include "routines/tech_queue.h"

namespace lumo {

const char* const kScheduleDone = "完成";

namespace {

using O = Option;

struct FixedBinding {
  Option option;  // the enumerator it binds, to prove the table's order
  const char* control;
  bool remembered;
};

// In the order of Option. Not remembered: the lock, the VIP box, the
// multiplayer arena's row and the maze's floor limit box.
constexpr FixedBinding kFixedBindings[] = {
    {O::kBackgroundBrowser, "选择框1", true},
    {O::kDailyTasks, "选择框17", true},
    {O::kChests, "单选框3", true},
    {O::kNoChests, "单选框4", true},
    {O::kReturnEvery, "组合框7", true},
    {O::kPurpleOnly, "单选框13", true},
    {O::kAnyColour, "单选框14", true},
    {O::kCrop, "组合框8", true},
    {O::kMazeUseKey, "单选框7", true},
    {O::kMazeNoKey, "单选框8", true},
    {O::kMazeReset, "选择框33", true},
    {O::kFloorLimit, "选择框39", false},
    {O::kFloorLimitText, "编辑框13", true},
    {O::kTechBox2, "选择框9", true},
    {O::kTechBox3, "选择框10", true},
    {O::kTechBox4, "选择框11", true},
    {O::kTechBox5, "选择框12", true},
    {O::kTechChoice1, "组合框2", true},
    {O::kTechChoice2, "组合框3", true},
    {O::kTechChoice3, "组合框4", true},
    {O::kTechChoice4, "组合框5", true},
    {O::kTechChoice5, "组合框6", true},
    {O::kTechCount1, "编辑框11", true},
    {O::kTechCount2, "编辑框10", true},
    {O::kTechCount3, "编辑框7", true},
    {O::kTechCount4, "编辑框8", true},
    {O::kTechCount5, "编辑框9", true},
    {O::kSkill1, "选择框25", true},
    {O::kSkill2, "选择框27", true},
    {O::kSkill3, "选择框29", true},
    {O::kSkill4, "选择框26", true},
    {O::kSkill5, "选择框28", true},
    {O::kKeepAwake, "选择框18", true},
    {O::kCaptchaAlarm, "选择框34", true},
    {O::kVip, "选择框37", false},
    {O::kBoss1, "选择框22", true},
    {O::kBoss1Hour, "编辑框14", true},
    {O::kBoss1Minute, "编辑框15", true},
    {O::kBoss2, "选择框23", true},
    {O::kBoss2Hour, "编辑框16", true},
    {O::kBoss2Minute, "编辑框17", true},
    {O::kBoss3, "选择框24", true},
    {O::kBoss3Hour, "编辑框18", true},
    {O::kBoss3Minute, "编辑框19", true},
    {O::kMultiArena, "选择框38", false},
    {O::kMultiArenaHour, "编辑框20", false},
    {O::kMultiArenaMinute, "编辑框21", false},
    {O::kDiamond, "单选框5", true},
    {O::kGift, "单选框6", true},
    {O::kInspireCount, "编辑框12", true},
    {O::kReviveNow, "选择框14", true},
    {O::kFightNow, "选择框15", true},
    {O::kScreenSaver, "选择框19", true},
    {O::kRemember, "选择框21", true},
    {O::kLock, "选择框30", false},
};
static_assert(sizeof kFixedBindings / sizeof kFixedBindings[0] == kOptionCount,
              "one binding per option");

// The labels the routines write.
constexpr const char* kClockHourLabel = "标签25";
constexpr const char* kClockMinuteLabel = "标签26";
constexpr const char* kKillCountLabel = "标签1";  // after 已刷了：

// A clock entry's box and edits, in the order of Schedule.
struct ScheduleOptionSet {
  Option box, hour, minute;
};
constexpr ScheduleOptionSet kSchedules[] = {
    {O::kBoss1, O::kBoss1Hour, O::kBoss1Minute},
    {O::kBoss2, O::kBoss2Hour, O::kBoss2Minute},
    {O::kBoss3, O::kBoss3Hour, O::kBoss3Minute},
    {O::kMultiArena, O::kMultiArenaHour, O::kMultiArenaMinute},
};

// The technology queue's lines; the first line's box is the task's own.
constexpr Option kTechBoxes[kTechLines - 1] = {O::kTechBox2, O::kTechBox3, O::kTechBox4,
                                               O::kTechBox5};
constexpr Option kTechChoices[kTechLines] = {O::kTechChoice1, O::kTechChoice2, O::kTechChoice3,
                                             O::kTechChoice4, O::kTechChoice5};
constexpr Option kTechCounts[kTechLines] = {O::kTechCount1, O::kTechCount2, O::kTechCount3,
                                            O::kTechCount4, O::kTechCount5};
constexpr Option kSkills[kSkillKeys] = {O::kSkill1, O::kSkill2, O::kSkill3, O::kSkill4,
                                        O::kSkill5};

bool HoldsValue(ControlKind kind) {
  return kind == ControlKind::CheckBox || kind == ControlKind::Radio ||
         kind == ControlKind::Combo || kind == ControlKind::Edit;
}

}  // namespace

bool operator==(const OptionValue& a, const OptionValue& b) {
  return a.checked == b.checked && a.index == b.index && a.text == b.text;
}

const std::vector<OptionBinding>& OptionBindings() {
  static const std::vector<OptionBinding> bindings = [] {
    std::vector<OptionBinding> all;
    for (const FixedBinding& b : kFixedBindings) all.push_back({b.control, b.remembered});
    for (const TaskEntry& task : TaskTable()) all.push_back({task.checkBox, true});
    return all;
  }();
  return bindings;
}

int OptionSlotOf(const std::string& control) {
  const std::vector<OptionBinding>& bindings = OptionBindings();
  for (size_t i = 0; i < bindings.size(); ++i) {
    if (control == bindings[i].control) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> CheckOptionBindings() {
  std::vector<std::string> problems;
  for (int i = 0; i < kOptionCount; ++i) {
    if (static_cast<int>(kFixedBindings[i].option) != i)
      problems.push_back(std::string("the binding of ") + kFixedBindings[i].control +
                         " is out of the options' order");
  }
  std::set<std::string> seen;
  for (const OptionBinding& b : OptionBindings()) {
    const ControlDef* def = FindControlDef(b.control);
    if (def == nullptr) {
      problems.push_back(std::string("option control ") + b.control + " is not in the layout");
    } else if (!HoldsValue(def->kind)) {
      problems.push_back(std::string("option control ") + b.control + " holds no value");
    }
    if (!seen.insert(b.control).second)
      problems.push_back(std::string("two options share the control ") + b.control);
  }
  // A task box of the layout that no task claims shows no caption.
  for (const ControlDef& def : ConsoleControls()) {
    if (def.kind == ControlKind::CheckBox && *def.text == '\0')
      problems.push_back(std::string("the layout's task box ") + def.name + " is no task's");
  }
  const std::vector<TaskEntry>& table = TaskTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const ControlDef* def = FindControlDef(table[i].checkBox);
    if (def != nullptr && (def->kind != ControlKind::CheckBox || TaskCaption(table[i]) != def->text))
      problems.push_back(std::string("the box of task ") + table[i].name +
                         " is no check box showing its caption");
  }
  return problems;
}

double LeadingNumber(const std::string& text) {
  double value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

OptionsModel::OptionsModel() {
  for (const OptionBinding& b : OptionBindings()) {
    OptionValue value;
    if (const ControlDef* def = FindControlDef(b.control)) {
      value.checked = def->checked;
      if (def->kind == ControlKind::Edit) value.text = def->text;
    }
    values_.push_back(value);
  }
}

OptionValue OptionsModel::Value(int slot) {
  LockHold hold(lock_);
  return slot >= 0 && static_cast<size_t>(slot) < values_.size() ? values_[static_cast<size_t>(slot)]
                                                                 : OptionValue{};
}

void OptionsModel::Update(int slot, const OptionValue& value) {
  if (slot < 0 || static_cast<size_t>(slot) >= values_.size()) return;
  LockHold hold(lock_);
  values_[static_cast<size_t>(slot)] = value;
}

void OptionsModel::Set(int slot, const OptionValue& value) {
  if (slot < 0 || static_cast<size_t>(slot) >= values_.size()) return;
  Update(slot, value);
  if (view_ != nullptr) view_->ShowOption(slot, value);
}

bool OptionsModel::TaskTicked(int position) {
  if (position < 0 || position >= static_cast<int>(TaskTable().size())) return false;
  return Value(TaskSlot(position)).checked;
}

TechLineOptions OptionsModel::TechLine(int line) {
  TechLineOptions options;
  if (line < 1 || line > kTechLines) return options;
  const size_t i = static_cast<size_t>(line - 1);
  options.count = LeadingNumber(Text(kTechCounts[i]));
  options.choice = Index(kTechChoices[i]);
  options.ticked = line == 1 ? Value(TaskSlot(TaskPosition(TechTask::kRow))).checked
                             : Checked(kTechBoxes[i - 1]);
  return options;
}

BountyOptions OptionsModel::Bounty() { return BountyOptions{Checked(O::kPurpleOnly)}; }

FarmOptions OptionsModel::Farm() { return FarmOptions{Index(O::kCrop)}; }

MazeOptions OptionsModel::Maze() {
  MazeOptions options;
  options.resetMaze = Checked(O::kMazeReset);
  options.useNoKey = Checked(O::kMazeNoKey);
  options.limitFloor = Checked(O::kFloorLimit);
  options.floorText = Text(O::kFloorLimitText);
  return options;
}

FieldOptions OptionsModel::Field() {
  return FieldOptions{Checked(O::kChests), Index(O::kReturnEvery)};
}

ScheduleOptions OptionsModel::ReadSchedule(Schedule schedule) {
  const ScheduleOptionSet& s = kSchedules[static_cast<int>(schedule)];
  ScheduleOptions options;
  options.ticked = Checked(s.box);
  options.hour = LeadingNumber(Text(s.hour));
  options.minute = LeadingNumber(Text(s.minute));
  return options;
}

BossOptions OptionsModel::Boss() {
  BossOptions options;
  options.schedules = {ReadSchedule(Schedule::kBoss1), ReadSchedule(Schedule::kBoss2),
                       ReadSchedule(Schedule::kBoss3)};
  options.diamond = Checked(O::kDiamond);
  options.gift = Checked(O::kGift);
  options.inspireCount = LeadingNumber(Text(O::kInspireCount));
  options.reviveNow = Checked(O::kReviveNow);
  options.fightNow = Checked(O::kFightNow);
  return options;
}

MultiArenaOptions OptionsModel::MultiArena() {
  return MultiArenaOptions{ReadSchedule(Schedule::kMultiArena)};
}

SideOptions OptionsModel::Side() {
  SideOptions options;
  for (int i = 0; i < kSkillKeys; ++i) options.skills[static_cast<size_t>(i)] = Checked(kSkills[i]);
  options.vip = Checked(O::kVip);
  options.keepAwake = Checked(O::kKeepAwake);
  options.captchaAlarm = Checked(O::kCaptchaAlarm);
  return options;
}

void OptionsModel::ShowLabel(const char* label, const std::string& text) {
  if (view_ != nullptr) view_->ShowLabel(label, text);
}

void OptionsModel::ShowClock(int hour, int minute) {
  ShowLabel(kClockHourLabel, std::to_string(hour));
  ShowLabel(kClockMinuteLabel, std::to_string(minute));
}

void OptionsModel::ShowKillCount(int32_t kills) { ShowLabel(kKillCountLabel, std::to_string(kills)); }

void OptionsModel::MarkScheduleFired(Schedule schedule) {
  const ScheduleOptionSet& s = kSchedules[static_cast<int>(schedule)];
  OptionValue done;
  done.text = kScheduleDone;
  Set(SlotOf(s.hour), done);
  Set(SlotOf(s.minute), done);
}

}  // namespace lumo
