#include "routines/field_hunt.h"

#include <string>

#include "routines/field_map.h"
#include "routines/give_up_snapshot.h"

namespace lumo {

std::atomic<int32_t> sweep_tick{0};
std::atomic<int32_t> row_index{0};
std::atomic<int32_t> row_press{0};
std::atomic<int32_t> approach_tries{0};
std::atomic<int32_t> approach_miss{0};
std::atomic<int32_t> attack_miss{0};
std::atomic<int32_t> kill_count{0};
std::atomic<int32_t> battle_tick{0};
std::atomic<int32_t> close_tick{0};

namespace {

constexpr int kTask = kFieldTask;
const TaskStep kEnd = TaskChain()[kTask].end;
constexpr TaskStep kOpenMap = 1, kLockHero = 2, kUnusedA = 3, kUnusedB = 4, kScan = 5, kRow = 6, kApproach = 7, kAttack = 8, kBattle = 9,
                   kCloseWindows = 13, kReturn = 14;

constexpr const char* kChestRadio = "单选框3";      // 打宝箱
constexpr const char* kKillCountLabel = "标签1";    // after 已刷了：
constexpr const char* kReturnCombo = "组合框7";     // 回城时间：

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

bool ChestsWanted(RoutineContext& context) { return context.console.IsChecked(kChestRadio); }

}  // namespace

bool ReturnMinute(int comboIndex, int minute) {
  const int every = comboIndex >= 0 && comboIndex < 3 ? kReturnEvery[comboIndex] : 60;
  return minute >= 0 && minute % every == 0;
}

void field_open_map(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_confirm_do_you", kAnyInkColour, p)) {
    context.game.click(Offset(p, kConfirmDx, kConfirmDy));
    field_step = kLockHero;
    return;
  }
  if (call.Picture("pic_hero_button_b", p) || call.Picture("pic_hero_button_a", p)) {
    field_step = kLockHero;
    return;
  }
  for (const char* edge : kMazeEdges)
    if (call.Picture(edge, p)) context.game.click(p);
}

void field_lock_hero(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (!call.Picture("pic_hero_button_b", p) && !call.Picture("pic_hero_button_a", p)) return;
  context.game.click(p);
  context.console.AppendClockLine("]锁定英雄位置");
  context.game.pause(kLockedPauseMs);
  field_step = kScan;
}

void field_scan(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const int32_t w = context.game.Box().width;
  SearchRegion r5;
  const bool visible = MapRegion(context.game, kScanTrimRight, kScanTrimBottom, r5);
  MatchPoint p;
  if (visible && call.Text("txt_attack", kAnyInkColour, r5, kRowsUp, p)) {
    field_step = kAttack;
    return;
  }
  if (sweep_tick == kSweepTurn) {
    field_step = kRow;
    sweep_tick = kSweepTurn + 1;
    return;
  }
  if (sweep_tick >= kSweepEnd) {
    sweep_tick = 0;
    field_step = kRow;
    return;
  }
  if (visible && call.Text("txt_possessive_char", kMonsterRed, r5, kRowsUp, p)) {
    context.console.AppendClockLine("]发现野外怪兽");
    field_step = kApproach;
    return;
  }
  if (visible && ChestsWanted(context) &&
      call.Text("txt_treasure_char", kMapYellow, r5, kRowsUp, p)) {
    context.console.AppendClockLine("]发现野外宝箱");
    field_step = kApproach;
    return;
  }
  const int32_t tick = ++sweep_tick;
  if (tick <= kSweepTurn)
    DragMap(context.game, MatchPoint{w - kFarFromRight, kLeftRowY}, MatchPoint{kNearX, kLeftRowY});
  if (tick > kSweepTurn + 1 && tick < kRightDragsBelow)
    DragMap(context.game, MatchPoint{kNearX, kRightRowY}, MatchPoint{w - kFarFromRight, kRightRowY});
  if (tick % 2 == 0) context.game.click(kSweepClick);
}

void field_row(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_coord_digit_5", p)) {
    context.console.AppendClockLine("]接近最底层,转向↑");
    row_index = kBottomMarkerRow;
  }
  if (call.Picture("pic_coord_digit_6", p)) {
    context.console.AppendClockLine("]接近最上层,转向↓");
    row_index = 0;
  }
  const int32_t presses = ++row_press;
  if (row_index > kLastRow) row_index = 0;
  const int32_t row = row_index;
  if (row < kTurnRow) {
    context.game.key_press(kKeyDown);
  } else if (row > kTurnRow && row < kLastRow) {
    context.game.key_press(kKeyUp);
  }
  if (presses >= kPressesPerRow) {
    row_press = 0;
    ++row_index;
    field_step = kScan;
  }
}

void field_approach(RoutineContext& context) {
  const int32_t tries = ++approach_tries;
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_monster_marker", p)) {
    approach_miss = 0;
    context.console.AppendClockLine("]确定怪物坐标");
    approach_tries = 0;
    field_step = kAttack;
    return;
  }
  if (tries == 1) {
    if (call.Text("txt_possessive_char", kMonsterRed, p))
      context.game.click(Offset(p, kNameDx, kFirstTryDy));
  } else if (tries > 1) {
    if (call.Text("txt_possessive_char", kMonsterRed, p))
      context.game.click(Offset(p, kNameDx, tries == 2 ? kSecondTryDy : kLaterTryDy));
    if (ChestsWanted(context) && call.Text("txt_treasure_char", kMapYellow, p))
      context.game.click(p);
    if (tries >= kTriesBeforeDown) {
      context.game.key_press(kKeyDown);
      approach_tries = 0;
    }
  }
  if (!call.Text("txt_possessive_char", kMonsterRed, p)) ++approach_miss;
  if (approach_miss >= kApproachMisses) {
    SnapshotGiveUp(context, GiveUp::kHuntApproachMissed);
    approach_miss = 0;
    field_step = kScan;
  }
}

void field_attack(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_attack", kAnyInkColour, p)) {
    context.game.click(p);
    context.console.AppendClockLine("]攻击怪物*1");
    const int32_t kills = ++kill_count;
    attack_miss = 0;
    field_step = kBattle;
    context.console.SetText(kKillCountLabel, std::to_string(kills));
  }
  if (call.Picture("pic_monster_marker", p)) {
    attack_miss = 0;
  } else {
    ++attack_miss;
  }
  if (attack_miss >= kAttackMisses) {
    SnapshotGiveUp(context, GiveUp::kHuntAttackMissed);
    attack_miss = 0;
    field_step = kApproach;
  }
}

void field_battle(RoutineContext& context) {
  const int32_t tick = ++battle_tick;
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_field_left_arrow", p)) {
    context.game.click(p);
    return;
  }
  if (tick < kBattleCalls) return;
  // battle_tick stays as it is once a hero button shows.
  if (call.Picture("pic_hero_button_b", p) || call.Picture("pic_hero_button_a", p)) {
    field_step = kScan;
  } else {
    battle_tick = 0;
  }
}

void field_close_windows(RoutineContext& context) {
  if (++close_tick <= kClosingEscs) {
    context.game.key_press(kEsc);
    context.console.SetTimerPeriod(ConsoleTimer::ReturnToCity, 0);
  } else {
    context.console.AppendDateTimeLine("        处理多余窗口");
    close_tick = 0;
    field_step = kReturn;
  }
}

void field_return(RoutineContext& context) {
  // The WIN7+ console reads the dialog from one capture of the whole window.
  StepCall call(context, OneCaptureOnWin7(context.game));
  MatchPoint p;
  if (call.Text("txt_confirm_do_you", kAnyInkColour, p)) {
    context.game.click(Offset(p, kConfirmDx, kConfirmDy));
    field_step = kEnd;
  } else {
    context.game.key_press(kKeyQ);
  }
}

void return_timer_check(RoutineContext& context) {
  const int index = context.console.ComboIndex(kReturnCombo);
  if (!ReturnMinute(index, context.runtime.LocalNow().minute)) return;
  context.console.AppendDateTimeLine("        回去做其他任务");
  field_step = kCloseWindows;
}

void PlugFieldHunt(TaskEngine& engine, RoutineContext& context) {
  RoutineTable& table = engine.routines();
  table.Set(kTask, kOpenMap, [&context] { field_open_map(context); });
  table.Set(kTask, kLockHero, [&context] { field_lock_hero(context); });
  // Nothing sets kUnusedA and kUnusedB; the chain lists them, and they do nothing.
  table.Set(kTask, kUnusedA, do_nothing);
  table.Set(kTask, kUnusedB, do_nothing);
  table.Set(kTask, kScan, [&context] { field_scan(context); });
  table.Set(kTask, kRow, [&context] { field_row(context); });
  table.Set(kTask, kApproach, [&context] { field_approach(context); });
  table.Set(kTask, kAttack, [&context] { field_attack(context); });
  table.Set(kTask, kBattle, [&context] { field_battle(context); });
  table.Set(kTask, kCloseWindows, [&context] { field_close_windows(context); });
  table.Set(kTask, kReturn, [&context] { field_return(context); });
  engine.timers().return_timer_check = [&context] { return_timer_check(context); };
}

}  // namespace lumo
