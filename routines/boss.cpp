#include "routines/boss.h"

#include <cmath>
#include <iterator>
#include <memory>

namespace lumo {

namespace {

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

bool ScheduleDue(const ScheduleOptions& schedule, const LocalTime& now) {
  return schedule.ticked && SameNumber(schedule.hour, now.hour) &&
         SameNumber(schedule.minute, now.minute);
}

BossFight::BossFight(RoutineContext& context, ChainControl& chain, MultiArena& multiArena)
    : context_(context), chain_(chain), multiArena_(multiArena) {}

void BossFight::check_schedule() {
  // The value labels hold exactly these numbers, so the entries are compared
  // with the clock reading itself.
  const LocalTime now = context_.runtime.LocalNow();
  context_.options.ShowClock(now.hour, now.minute);

  const BossOptions options = context_.options.Boss();
  constexpr Schedule kEntries[kBossSchedules] = {Schedule::kBoss1, Schedule::kBoss2,
                                                 Schedule::kBoss3};
  for (int entry = 0; entry < kBossSchedules; ++entry) {
    if (!ScheduleDue(options.schedules[static_cast<size_t>(entry)], now)) continue;
    entryWaiting_ = true;
    boss_step = kEnter;
    if (start_boss_loop()) entryWaiting_ = false;
    context_.console.AppendDateTimeLine("        设置时间已到启动BOSS战斗系统", kKeepSelection);
    // Fires once per setting: the user re-enters the time to arm it again.
    context_.options.MarkScheduleFired(kEntries[entry]);
  }

  if (context_.game.Variant() == ConsoleVariant::XP) multiArena_.multi_arena_start(now);
}

bool BossFight::start_boss_loop() {
  if (loopRunning_.exchange(true)) return false;
  // Frees the loop's place also when no thread could be started for it.
  std::shared_ptr<void> unrun(nullptr, [this](void*) { loopRunning_ = false; });
  context_.runtime.StartThread([this, unrun]() mutable {
    boss_loop();
    unrun.reset();  // loopRunning_ is false from here
    if (entryWaiting_.exchange(false) && boss_step == kEnter && chain_.Running()) start_boss_loop();
  });
  return true;
}

void BossFight::boss_loop() {
  for (int32_t cycle = 0; cycle < kLoopCycles; ++cycle) {
    context_.runtime.Sleep(kLoopPeriodMs);
    if (!chain_.Running()) return;  // stopped: the next start sets the chain up afresh
    switch (boss_step.load()) {
      case kEnter:
        entryWaiting_ = false;
        context_.runtime.StartThread([this] { boss_enter(); });
        break;
      case kInspire: context_.runtime.StartThread([this] { boss_inspire(); }); break;
      case kFight: context_.runtime.StartThread([this] { boss_fight(); }); break;
      case kRelease: chain_.ReleaseTasks(); return;
      default: break;
    }
  }
}

void BossFight::boss_enter() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  for (size_t row = 0; row < std::size(kEnterDy); ++row) {
    if (call.Text("txt_challenge_time", kAnyInkColour, p)) {
      context_.game.Click(Offset(p, kEnterDx, kEnterDy[row]));
    } else if (row == 0 && call.Picture("pic_boss_enter_strip", p)) {
      context_.game.Click(p);
    }
  }
  if (call.Text("txt_challenge_time_left", kAnyInkColour, p)) {
    context_.console.AppendDateTimeLine("        进入BOSS场景");
    boss_step = kInspire;
    chain_.ParkTasks();
  }
  if (call.Text("txt_ok_button", kAnyInkColour, p)) context_.game.Click(p);
}

void BossFight::boss_inspire() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_ok_button", kAnyInkColour, p)) {
    context_.game.Click(p);
    return;
  }
  const BossOptions options = context_.options.Boss();
  const double wanted = options.inspireCount;
  const bool diamond = options.diamond;
  const bool gift = options.gift;
  // With no kind of encouragement chosen nothing can be bought; waiting for
  // purchases that never come would keep the chain parked for the whole run.
  if (inspire_count - wanted >= -kSameNumber || (!diamond && !gift)) {
    context_.console.AppendDateTimeLine("        鼓舞完毕");
    inspire_count = 0;
    boss_step = kFight;
    return;
  }
  // An attempt counts whether the button was there or not.
  if (diamond) {
    if (call.Picture("pic_boss_buff_diamond", p)) context_.game.Click(p);
    ++inspire_count;
  }
  if (gift) {
    if (call.Picture("pic_boss_buff_gift", p)) context_.game.Click(p);
    ++inspire_count;
  }
}

void BossFight::boss_fight() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  for (int32_t dy : kAttackDy) {
    if (call.Text("txt_challenge_time_left", kAnyInkColour, p)) context_.game.Click(Offset(p, 0, dy));
  }
  if (call.Text("txt_battle_over", kAnyInkColour, p)) {
    context_.game.Click(Offset(p, kOverDx, kOverDy));
    context_.console.AppendDateTimeLine("        BOSS战斗结束", kKeepSelection);
    boss_step = kRelease;
  }
  // Revive and fight-now run even in the call that saw the battle end.
  const BossOptions options = context_.options.Boss();
  if (options.reviveNow && call.Picture("pic_boss_revive_now", p)) context_.game.Click(p);
  if (options.fightNow && call.Picture("pic_boss_fight_now", p)) context_.game.Click(p);
}

}  // namespace lumo
