// The player's choices as the console holds them: one typed value per
// option, the console's controls bound to them by the enumeration below (the
// control names appear once, in the bindings), the settings file loaded into
// and saved from them, and the routines and run control reading them as
// typed options from any thread. The console keeps the values in step with
// its controls whenever one changes, and shows a value written here (a
// loaded file, a fired clock entry) in its control; a change made in the
// console mid-run counts from the next reading.
#pragma once

#include <string>
#include <vector>

#include "platform/plain_lock.h"
#include "routines/options.h"

namespace lumo {

// Every option outside the task boxes, one enumerator each. The tasks' own
// boxes follow them as slots of their own (TaskSlot), one per row of the
// task table.
enum class Option : int {
  // 日常
  kBackgroundBrowser,  // 选择框1 "是否后台浏览器"
  kDailyTasks,         // 选择框17 "完成任务"
  kChests,             // 单选框3 "打宝箱"
  kNoChests,           // 单选框4 "不打宝箱"
  kReturnEvery,        // 组合框7 "回城时间："
  kPurpleOnly,         // 单选框13 "做紫色"
  kAnyColour,          // 单选框14 "做任何颜色"
  kCrop,               // 组合框8
  kMazeUseKey,         // 单选框7 "使用迷宫钥匙"
  kMazeNoKey,          // 单选框8 "不使用"
  kMazeReset,          // 选择框33 "是否重置迷宫"
  kFloorLimit,         // 选择框39 "限制扫荡到："
  kFloorLimitText,     // 编辑框13
  // 科技: lines 2 to 5's boxes (the first line's is the technology task's),
  // every line's technology and count.
  kTechBox2, kTechBox3, kTechBox4, kTechBox5,
  kTechChoice1, kTechChoice2, kTechChoice3, kTechChoice4, kTechChoice5,
  kTechCount1, kTechCount2, kTechCount3, kTechCount4, kTechCount5,
  // 技能
  kSkill1, kSkill2, kSkill3, kSkill4, kSkill5,
  kKeepAwake,    // 选择框18 "保持游戏不出现提示"
  kCaptchaAlarm, // 选择框34 "验证码识别与报警"
  kVip,          // 选择框37 "开启VOR VIP功能"
  // 活动: the clock entries in the order of Schedule, then the BOSS's choices.
  kBoss1, kBoss1Hour, kBoss1Minute,
  kBoss2, kBoss2Hour, kBoss2Minute,
  kBoss3, kBoss3Hour, kBoss3Minute,
  kMultiArena, kMultiArenaHour, kMultiArenaMinute,
  kDiamond,       // 单选框5 "钻石增益"
  kGift,          // 单选框6 "礼金增益"
  kInspireCount,  // 编辑框12
  kReviveNow,     // 选择框14 "立即复活"
  kFightNow,      // 选择框15 "立即战斗"
  // 挂机
  kScreenSaver,  // 选择框19
  kRemember,     // 选择框21 "是否记忆配置"
  kLock,         // 选择框30 "锁屏"
  kCount
};
constexpr int kOptionCount = static_cast<int>(Option::kCount);

// A value's slot in the model: the options in their order, then the task
// boxes in chain order.
inline int SlotOf(Option option) { return static_cast<int>(option); }
inline int TaskSlot(int position) { return kOptionCount + position; }

// Where a slot's value lives in the console and whether the settings file
// remembers it. The kind (check box, radio button, combo box, edit) and the
// default are the layout's.
struct OptionBinding {
  const char* control;  // "选择框33", ...
  bool remembered;
};
// Every slot's binding, indexed by slot.
const std::vector<OptionBinding>& OptionBindings();
// The slot bound to a control name; -1 when none is (labels, buttons, ...).
int OptionSlotOf(const std::string& control);
// The bindings' soundness against the console layout: every slot names a
// control of a kind that holds a value, no two the same control, every
// task's box is a check box that shows the task's caption. One sentence per
// problem; empty when sound.
std::vector<std::string> CheckOptionBindings();

// One option's value: a check box's or radio button's check, a combo box's
// selection (-1 for none), an edit's text.
struct OptionValue {
  bool checked = false;
  int index = 0;
  std::string text;
};
bool operator==(const OptionValue& a, const OptionValue& b);

// What shows the model: the console's controls. Called on the thread that
// changed the value; it must not call back into the model's writers.
class OptionsView {
 public:
  virtual ~OptionsView() = default;
  virtual void ShowOption(int slot, const OptionValue& value) = 0;
  // The labels the routines write beside the options.
  virtual void ShowLabel(const char* label, const std::string& text) = 0;
};

// What a fired clock entry leaves in its hour and minute edits.
extern const char* const kScheduleDone;  // "完成"

class OptionsModel final : public OptionsSource {
 public:
  // Every value at the layout's default.
  OptionsModel();

  // Set once, before other threads read or write.
  void SetView(OptionsView* view) { view_ = view; }

  // Any thread.
  OptionValue Value(int slot);
  bool Checked(Option option) { return Value(SlotOf(option)).checked; }
  int Index(Option option) { return Value(SlotOf(option)).index; }
  std::string Text(Option option) { return Value(SlotOf(option)).text; }
  // A value from elsewhere than its control (a loaded file, a routine, a
  // test): kept and shown in the control.
  void Set(int slot, const OptionValue& value);
  // A value the control itself now holds: kept, not shown again.
  void Update(int slot, const OptionValue& value);

  // Run control's options.
  bool TaskTicked(int position) override;
  bool LockGameWindow() override { return Checked(Option::kLock); }
  bool RememberSettings() override { return Checked(Option::kRemember); }

  // The routines' options.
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
  void ShowLabel(const char* label, const std::string& text);

  PlainLock lock_;
  std::vector<OptionValue> values_;  // by slot
  OptionsView* view_ = nullptr;
};

// The numeric value of an edit's text: its leading decimal number, 0 when
// the text does not begin with one.
double LeadingNumber(const std::string& text);

}  // namespace lumo
