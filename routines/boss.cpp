#include "routines/boss.h"

#include <cmath>
#include <iterator>

#include "routines/multi_arena.h"

namespace lumo {

std::atomic<int32_t> boss_step{0};
std::atomic<int32_t> inspire_count{0};

const char* const kScheduleDone = "完成";

namespace {

// boss_step: entering, encouragement, the fight, then the chain's release.
constexpr int32_t kEnter = 1, kInspire = 2, kFight = 3, kRelease = 4;

struct ScheduleEntry {
  const char* checkBox;
  const char* hourEdit;
  const char* minuteEdit;
};
constexpr ScheduleEntry kEntries[] = {
    {"选择框22", "编辑框14", "编辑框15"},  // BOSS1启动时间
    {"选择框23", "编辑框16", "编辑框17"},  // BOSS2启动时间
    {"选择框24", "编辑框18", "编辑框19"},  // BOSS3启动时间
};
constexpr const char* kHourLabel = "标签25";
constexpr const char* kMinuteLabel = "标签26";

constexpr const char* kDiamondRadio = "单选框5";  // 钻石增益
constexpr const char* kGiftRadio = "单选框6";     // 礼金增益
constexpr const char* kInspireCountEdit = "编辑框12";
constexpr const char* kReviveCheckBox = "选择框14";    // 立即复活
constexpr const char* kFightNowCheckBox = "选择框15";  // 立即战斗

constexpr unsigned kLoopPeriodMs = 2200;
constexpr int32_t kLoopCycles = 99999;
constexpr double kSameNumber = 1e-7;

// The three buttons of the BOSS list, from "挑战时间".
constexpr int32_t kEnterDx = 233;
constexpr int32_t kEnterDy[] = {-163, -85, -5};
// The two attack spots, from "挑战剩余时间".
constexpr int32_t kAttackDy[] = {-98, -90};
// The close button of the result, from "战斗结束".
constexpr int32_t kOverDx = -36, kOverDy = 116;

bool SameNumber(double value, int clock) { return std::fabs(value - clock) <= kSameNumber; }

}  // namespace

bool ScheduleDue(ConsoleAccess& console, const char* checkBox, const char* hourEdit,
                 const char* minuteEdit, const LocalTime& now) {
  return console.IsChecked(checkBox) && SameNumber(LeadingNumber(console.Text(hourEdit)), now.hour) &&
         SameNumber(LeadingNumber(console.Text(minuteEdit)), now.minute);
}

void check_schedule(RoutineContext& context, TaskEngine& engine) {
  // The value labels hold exactly these numbers, so the entries are compared
  // with the clock reading itself.
  const LocalTime now = context.runtime.LocalNow();
  context.console.SetText(kHourLabel, std::to_string(now.hour));
  context.console.SetText(kMinuteLabel, std::to_string(now.minute));

  for (const ScheduleEntry& entry : kEntries) {
    if (!ScheduleDue(context.console, entry.checkBox, entry.hourEdit, entry.minuteEdit, now))
      continue;
    boss_step = kEnter;
    context.runtime.StartThread([&context, &engine] { boss_loop(context, engine); });
    context.console.AppendDateTimeLine("        设置时间已到启动BOSS战斗系统", kKeepSelection);
    // Fires once per setting: the user re-enters the time to arm it again.
    context.console.SetText(entry.hourEdit, kScheduleDone);
    context.console.SetText(entry.minuteEdit, kScheduleDone);
  }

  if (context.game.variant() == ConsoleVariant::XP) multi_arena_start(context, engine, now);
}

void boss_loop(RoutineContext& context, TaskEngine& engine) {
  for (int32_t cycle = 0; cycle < kLoopCycles; ++cycle) {
    context.runtime.Sleep(kLoopPeriodMs);
    if (!engine.Running()) return;  // stopped: the next start sets the chain up afresh
    switch (boss_step.load()) {
      case kEnter: context.runtime.StartThread([&context, &engine] { boss_enter(context, engine); }); break;
      case kInspire: context.runtime.StartThread([&context] { boss_inspire(context); }); break;
      case kFight: context.runtime.StartThread([&context] { boss_fight(context); }); break;
      case kRelease: engine.ReleaseTasks(); return;
      default: break;
    }
  }
}

void boss_enter(RoutineContext& context, TaskEngine& engine) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  for (size_t row = 0; row < std::size(kEnterDy); ++row) {
    if (call.Text("txt_challenge_time", kAnyInkColour, p)) {
      context.game.click(Offset(p, kEnterDx, kEnterDy[row]));
    } else if (row == 0 && call.Picture("pic_boss_enter_strip", p)) {
      context.game.click(p);
    }
  }
  if (call.Text("txt_challenge_time_left", kAnyInkColour, p)) {
    context.console.AppendDateTimeLine("        进入BOSS场景");
    boss_step = kInspire;
    engine.ParkTasks();
  }
  if (call.Text("txt_ok_button", kAnyInkColour, p)) context.game.click(p);
}

void boss_inspire(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_ok_button", kAnyInkColour, p)) {
    context.game.click(p);
    return;
  }
  const double wanted = LeadingNumber(context.console.Text(kInspireCountEdit));
  const bool diamond = context.console.IsChecked(kDiamondRadio);
  const bool gift = context.console.IsChecked(kGiftRadio);
  // With no kind of encouragement chosen nothing can be bought; waiting for
  // purchases that never come would keep the chain parked for the whole run.
  if (inspire_count - wanted >= -kSameNumber || (!diamond && !gift)) {
    context.console.AppendDateTimeLine("        鼓舞完毕");
    inspire_count = 0;
    boss_step = kFight;
    return;
  }
  // An attempt counts whether the button was there or not.
  if (diamond) {
    if (call.Picture("pic_boss_buff_diamond", p)) context.game.click(p);
    ++inspire_count;
  }
  if (gift) {
    if (call.Picture("pic_boss_buff_gift", p)) context.game.click(p);
    ++inspire_count;
  }
}

void boss_fight(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  for (int32_t dy : kAttackDy) {
    if (call.Text("txt_challenge_time_left", kAnyInkColour, p)) context.game.click(Offset(p, 0, dy));
  }
  if (call.Text("txt_battle_over", kAnyInkColour, p)) {
    context.game.click(Offset(p, kOverDx, kOverDy));
    context.console.AppendDateTimeLine("        BOSS战斗结束", kKeepSelection);
    boss_step = kRelease;
  }
  // Revive and fight-now run even in the call that saw the battle end.
  if (context.console.IsChecked(kReviveCheckBox) && call.Picture("pic_boss_revive_now", p))
    context.game.click(p);
  if (context.console.IsChecked(kFightNowCheckBox) && call.Picture("pic_boss_fight_now", p))
    context.game.click(p);
}

void PlugBoss(TaskEngine& engine, RoutineContext& context) {
  engine.timers().check_schedule = [&engine, &context] { check_schedule(context, engine); };
}

}  // namespace lumo
