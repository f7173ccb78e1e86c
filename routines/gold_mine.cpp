#include "routines/gold_mine.h"

#include "routines/field_map.h"
#include "routines/give_up_snapshot.h"

namespace lumo {

std::atomic<int32_t> leg_tick[kGoldLegs] = {{0}, {0}, {0}, {0}};
std::atomic<int32_t> mine_miss{0};
std::atomic<int32_t> gold_close_tick{0};

namespace {

constexpr int kTask = kGoldTask;
const TaskStep kEnd = TaskChain()[kTask].end;
constexpr TaskStep kOpenMap = 1, kLockHero = 2;
constexpr TaskStep kFirstLeg = 3;  // steps 3-6 are the legs in GoldLeg order
constexpr TaskStep kCheckMine = 7, kAttack = 8, kCloseWindows = 9, kReturn = 10;

// The scan looks above the map's bottom bar and left of the window's last
// column.
constexpr int32_t kScanTrimRight = 1, kScanTrimBottom = 106;
constexpr int32_t kDragsPerLeg = 6;
// Mine checks without the mine's name before the scan resumes.
constexpr int32_t kMineMisses = 6;
// Esc presses of the closing step.
constexpr int32_t kClosingEscs = 3;
// The dialog's confirm button from "您是否".
constexpr int32_t kConfirmDx = -23, kConfirmDy = 53;

const char* const kMazeEdges[] = {"pic_maze_edge_a", "pic_maze_edge_b", "pic_maze_edge_c"};

}  // namespace

MapDrag GoldLegDrag(int leg, int32_t w, int32_t h) {
  const MatchPoint top{w - 387, 157}, bottom{w - 387, h - 85};
  const MatchPoint left{100, h - 277}, right{w - 205, h - 277};
  switch (leg) {
    case kLegDown: return MapDrag{top, bottom};
    case kLegRight: return MapDrag{left, right};
    case kLegUp: return MapDrag{bottom, top};
    default: return MapDrag{right, left};
  }
}

void gold_open_map(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_speed_up_button", p)) {
    context.game.key_press(kEsc);
    return;
  }
  if (call.Text("txt_confirm_do_you", kAnyInkColour, p)) {
    context.game.click(Offset(p, kConfirmDx, kConfirmDy));
    gold_step = kLockHero;
    return;
  }
  if (call.Picture("pic_hero_button_b", p) || call.Picture("pic_hero_button_a", p)) {
    gold_step = kLockHero;
    return;
  }
  for (const char* edge : kMazeEdges)
    if (call.Picture(edge, p)) context.game.click(p);
}

// Every search of this step covers the screen-sized region.
void gold_lock_hero(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Picture("pic_hero_button_b", screen, kRowsUp, p)) {
    context.game.click(p);
    context.console.AppendClockLine("]锁定英雄位置");
    gold_step = kFirstLeg;
    return;
  }
  if (call.Picture("pic_hero_button_a", screen, kRowsUp, p)) {
    context.game.click(p);
    context.console.AppendClockLine("]锁定英雄位置");
    gold_step = kFirstLeg;
  }
  // "攻击" shows only on a centred map.
  if (call.Text("txt_attack", kAnyInkColour, screen, kRowsUp, p)) {
    context.game.click(p);
    gold_step = kFirstLeg;
  }
}

void gold_scan(RoutineContext& context, TaskStep step) {
  const int leg = static_cast<int>(step - kFirstLeg);
  if (leg < 0 || leg >= kGoldLegs) return;
  std::atomic<int32_t>& ticks = leg_tick[leg];
  if (ticks >= kDragsPerLeg) {
    ticks = 0;
    gold_step = kFirstLeg + (leg + 1) % kGoldLegs;
    return;
  }
  StepCall call(context, CallCapture::kPerSearch);
  SearchRegion region;
  MatchPoint p;
  if (MapRegion(context.game, kScanTrimRight, kScanTrimBottom, region) &&
      call.Text("txt_gold_mine", kMapYellow, region, kRowsUp, p)) {
    context.console.AppendClockLine("]发现金矿");
    ticks = 0;
    gold_step = kCheckMine;
    return;
  }
  ++ticks;
  const WindowBox box = context.game.Box();
  const MapDrag drag = GoldLegDrag(leg, box.width, box.height);
  DragMap(context.game, drag.from, drag.to);
}

void gold_check_mine(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_attack_wide", kAnyInkColour, p)) {
    gold_step = kAttack;
    return;
  }
  if (call.Picture("pic_gold_mine_grid_icon", p) || call.Picture("pic_gold_mine_frame_corner", p)) {
    context.console.AppendClockLine("]目前的金矿是满的");
    gold_step = kCloseWindows;
    return;
  }
  if (call.Picture("pic_close_x_button", p)) {
    context.game.key_press(kKeyDown);
    gold_step = kCloseWindows;
    return;
  }
  if (call.Picture("pic_monster_marker", p)) {
    mine_miss = 0;
    context.console.AppendClockLine("]确定金矿坐标");
    gold_step = kAttack;
    return;
  }
  if (call.Text("txt_gold_mine", kMapYellow, p)) context.game.click(p);
  if (!call.Text("txt_gold_mine", kMapYellow, p)) ++mine_miss;
  if (mine_miss >= kMineMisses) {
    SnapshotGiveUp(context, GiveUp::kGoldMineMissed);
    mine_miss = 0;
    gold_step = kFirstLeg;
  }
}

void gold_attack(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_attack_wide", kAnyInkColour, p)) {
    context.game.click(p);
    context.console.AppendClockLine("]攻击怪物坐标");
    gold_step = kFirstLeg;
  }
}

void gold_close_windows(RoutineContext& context) {
  if (++gold_close_tick <= kClosingEscs) {
    context.game.key_press(kEsc);
  } else {
    gold_close_tick = 0;
    gold_step = kReturn;
  }
}

void gold_return(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_confirm_do_you", kAnyInkColour, p)) {
    context.game.click(Offset(p, kConfirmDx, kConfirmDy));
    gold_step = kEnd;
  } else {
    context.game.key_press(kKeyQ);
  }
}

void PlugGoldMine(TaskEngine& engine, RoutineContext& context) {
  RoutineTable& table = engine.routines();
  table.Set(kTask, kOpenMap, [&context] { gold_open_map(context); });
  table.Set(kTask, kLockHero, [&context] { gold_lock_hero(context); });
  for (TaskStep step = kFirstLeg; step < kFirstLeg + kGoldLegs; ++step)
    table.Set(kTask, step, [&context, step] { gold_scan(context, step); });
  table.Set(kTask, kCheckMine, [&context] { gold_check_mine(context); });
  table.Set(kTask, kAttack, [&context] { gold_attack(context); });
  table.Set(kTask, kCloseWindows, [&context] { gold_close_windows(context); });
  table.Set(kTask, kReturn, [&context] { gold_return(context); });
}

}  // namespace lumo
