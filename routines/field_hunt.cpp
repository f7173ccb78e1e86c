#include "routines/field_hunt.h"

#include <string>

#include "routines/field_map.h"
#include "routines/give_up_snapshot.h"

namespace lumo {

namespace {

// Monster names are red: R 255, G 0, B 4.
constexpr int32_t kMonsterRed = 0x400FF;

// The scan keeps clear of the map's controls on the right and at the bottom.
constexpr int32_t kScanTrimRight = 92, kScanTrimBottom = 106;

// The sideways sweep: drags left along y = 371 on ticks 1-28, a row change,
// drags right along y = 271 on ticks 30-55, a row change; every even tick
// also clicks the map at (529, 406).
constexpr int32_t kLeftRowY = 371, kRightRowY = 271;
constexpr int32_t kNearX = 100, kFarFromRight = 205;
constexpr int32_t kSweepTurn = 28, kSweepEnd = 55, kRightDragsBelow = 58;
constexpr MatchPoint kSweepClick{529, 406};

// The up-and-down pattern: a row change is 12 presses; rows below 20 go
// down, rows 21-39 up, 20 and 40 rest; past 40 it starts again.
constexpr int32_t kPressesPerRow = 12;
constexpr int32_t kTurnRow = 20, kLastRow = 40, kBottomMarkerRow = 21;

// The approach: where to click from the monster's "的" on the first, the
// second and every later try; a Down press every seventh try; back to the
// sweep after ten calls without a name.
constexpr int32_t kNameDx = 14, kFirstTryDy = 95, kSecondTryDy = 40, kLaterTryDy = 60;
constexpr int32_t kTriesBeforeDown = 7;
constexpr int32_t kApproachMisses = 10;

constexpr int32_t kAttackMisses = 20;
// Battle calls before the hero buttons are looked for.
constexpr int32_t kBattleCalls = 5;
constexpr int32_t kClosingEscs = 3;
constexpr int32_t kLockedPauseMs = 800;
constexpr int32_t kConfirmDx = -23, kConfirmDy = 53;

const char* const kMazeEdges[] = {"pic_maze_edge_a", "pic_maze_edge_b", "pic_maze_edge_c"};

// "回城时间" by list index: the hunt ends on minutes divisible by this.
constexpr int kReturnEvery[] = {15, 30, 60};  // 15分钟, 半小时, 1小时

bool ChestsWanted(RoutineContext& context) { return context.options.Field().chests; }

}  // namespace

bool ReturnMinute(int comboIndex, int minute) {
  const int every = comboIndex >= 0 && comboIndex < 3 ? kReturnEvery[comboIndex] : 60;
  return minute >= 0 && minute % every == 0;
}

void FieldTask::field_open_map() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_confirm_do_you", kAnyInkColour, p)) {
    context_.game.Click(Offset(p, kConfirmDx, kConfirmDy));
    step = kLockHero;
    return;
  }
  if (call.Picture("pic_hero_button_b", p) || call.Picture("pic_hero_button_a", p)) {
    step = kLockHero;
    return;
  }
  for (const char* edge : kMazeEdges)
    if (call.Picture(edge, p)) context_.game.Click(p);
}

void FieldTask::field_lock_hero() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (!call.Picture("pic_hero_button_b", p) && !call.Picture("pic_hero_button_a", p)) return;
  context_.game.Click(p);
  context_.console.AppendClockLine("]锁定英雄位置");
  context_.game.Pause(kLockedPauseMs);
  step = kScan;
}

void FieldTask::field_scan() {
  StepCall call(context_, CallCapture::kPerSearch);
  const int32_t w = context_.game.Box().width;
  SearchRegion r5;
  const bool visible = MapRegion(context_.game, kScanTrimRight, kScanTrimBottom, r5);
  MatchPoint p;
  if (visible && call.Text("txt_attack", kAnyInkColour, r5, kRowsUp, p)) {
    step = kAttack;
    return;
  }
  if (sweep_tick == kSweepTurn) {
    step = kRowChange;
    sweep_tick = kSweepTurn + 1;
    return;
  }
  if (sweep_tick >= kSweepEnd) {
    sweep_tick = 0;
    step = kRowChange;
    return;
  }
  if (visible && call.Text("txt_possessive_char", kMonsterRed, r5, kRowsUp, p)) {
    context_.console.AppendClockLine("]发现野外怪兽");
    step = kApproach;
    return;
  }
  if (visible && ChestsWanted(context_) &&
      call.Text("txt_treasure_char", kMapYellow, r5, kRowsUp, p)) {
    context_.console.AppendClockLine("]发现野外宝箱");
    step = kApproach;
    return;
  }
  const int32_t tick = ++sweep_tick;
  if (tick <= kSweepTurn)
    DragMap(context_.game, MatchPoint{w - kFarFromRight, kLeftRowY}, MatchPoint{kNearX, kLeftRowY});
  if (tick > kSweepTurn + 1 && tick < kRightDragsBelow)
    DragMap(context_.game, MatchPoint{kNearX, kRightRowY}, MatchPoint{w - kFarFromRight, kRightRowY});
  if (tick % 2 == 0) context_.game.Click(kSweepClick);
}

void FieldTask::field_row() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_coord_digit_5", p)) {
    context_.console.AppendClockLine("]接近最底层,转向↑");
    row_index = kBottomMarkerRow;
  }
  if (call.Picture("pic_coord_digit_6", p)) {
    context_.console.AppendClockLine("]接近最上层,转向↓");
    row_index = 0;
  }
  const int32_t presses = ++row_press;
  if (row_index > kLastRow) row_index = 0;
  const int32_t row = row_index;
  if (row < kTurnRow) {
    context_.game.KeyPress(kKeyDown);
  } else if (row > kTurnRow && row < kLastRow) {
    context_.game.KeyPress(kKeyUp);
  }
  if (presses >= kPressesPerRow) {
    row_press = 0;
    ++row_index;
    step = kScan;
  }
}

void FieldTask::field_approach() {
  const int32_t tries = ++approach_tries;
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_monster_marker", p)) {
    approach_miss = 0;
    context_.console.AppendClockLine("]确定怪物坐标");
    approach_tries = 0;
    step = kAttack;
    return;
  }
  if (tries == 1) {
    if (call.Text("txt_possessive_char", kMonsterRed, p))
      context_.game.Click(Offset(p, kNameDx, kFirstTryDy));
  } else if (tries > 1) {
    if (call.Text("txt_possessive_char", kMonsterRed, p))
      context_.game.Click(Offset(p, kNameDx, tries == 2 ? kSecondTryDy : kLaterTryDy));
    if (ChestsWanted(context_) && call.Text("txt_treasure_char", kMapYellow, p))
      context_.game.Click(p);
    if (tries >= kTriesBeforeDown) {
      context_.game.KeyPress(kKeyDown);
      approach_tries = 0;
    }
  }
  if (!call.Text("txt_possessive_char", kMonsterRed, p)) ++approach_miss;
  if (approach_miss >= kApproachMisses) {
    SnapshotGiveUp(context_, GiveUp::kHuntApproachMissed);
    approach_miss = 0;
    step = kScan;
  }
}

void FieldTask::field_attack() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_attack", kAnyInkColour, p)) {
    context_.game.Click(p);
    context_.console.AppendClockLine("]攻击怪物*1");
    const int32_t kills = ++kill_count;
    attack_miss = 0;
    step = kBattle;
    context_.options.ShowKillCount(kills);
  }
  if (call.Picture("pic_monster_marker", p)) {
    attack_miss = 0;
  } else {
    ++attack_miss;
  }
  if (attack_miss >= kAttackMisses) {
    SnapshotGiveUp(context_, GiveUp::kHuntAttackMissed);
    attack_miss = 0;
    step = kApproach;
  }
}

void FieldTask::field_battle() {
  const int32_t tick = ++battle_tick;
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_field_left_arrow", p)) {
    context_.game.Click(p);
    return;
  }
  if (tick < kBattleCalls) return;
  // battle_tick stays as it is once a hero button shows.
  if (call.Picture("pic_hero_button_b", p) || call.Picture("pic_hero_button_a", p)) {
    step = kScan;
  } else {
    battle_tick = 0;
  }
}

void FieldTask::field_close_windows() {
  if (++close_tick <= kClosingEscs) {
    context_.game.KeyPress(kEsc);
    context_.console.SetTimerPeriod(ConsoleTimer::ReturnToCity, 0);
  } else {
    context_.console.AppendDateTimeLine("        处理多余窗口");
    close_tick = 0;
    step = kReturn;
  }
}

void FieldTask::field_return() {
  // The WIN7+ console reads the dialog from one capture of the whole window.
  StepCall call(context_, OneCaptureOnWin7(context_.game));
  MatchPoint p;
  if (call.Text("txt_confirm_do_you", kAnyInkColour, p)) {
    context_.game.Click(Offset(p, kConfirmDx, kConfirmDy));
    step = kEnd;
  } else {
    context_.game.KeyPress(kKeyQ);
  }
}

void FieldTask::return_timer_check() {
  const int index = context_.options.Field().returnEvery;
  if (!ReturnMinute(index, context_.runtime.LocalNow().minute)) return;
  context_.console.AppendDateTimeLine("        回去做其他任务");
  step = kCloseWindows;
}

FieldTask::FieldTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kOpenMap, [this] { field_open_map(); });
  DeclareStep(kLockHero, [this] { field_lock_hero(); });
  DeclareStep(kScan, [this] { field_scan(); });
  DeclareStep(kRowChange, [this] { field_row(); });
  DeclareStep(kApproach, [this] { field_approach(); });
  DeclareStep(kAttack, [this] { field_attack(); });
  DeclareStep(kBattle, [this] { field_battle(); });
  DeclareStep(kCloseWindows, [this] { field_close_windows(); });
  DeclareStep(kReturn, [this] { field_return(); });
}

}  // namespace lumo
