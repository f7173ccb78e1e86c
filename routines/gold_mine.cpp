#include "routines/gold_mine.h"

#include "routines/field_map.h"
#include "routines/give_up_snapshot.h"

namespace lumo {

namespace {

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

void GoldTask::gold_open_map() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_speed_up_button", p)) {
    context_.game.KeyPress(kEsc);
    return;
  }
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

// Every search of this step covers the screen-sized region.
void GoldTask::gold_lock_hero() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Picture("pic_hero_button_b", screen, kRowsUp, p)) {
    context_.game.Click(p);
    context_.console.AppendClockLine("]锁定英雄位置");
    step = kFirstLeg;
    return;
  }
  if (call.Picture("pic_hero_button_a", screen, kRowsUp, p)) {
    context_.game.Click(p);
    context_.console.AppendClockLine("]锁定英雄位置");
    step = kFirstLeg;
  }
  // "攻击" shows only on a centred map.
  if (call.Text("txt_attack", kAnyInkColour, screen, kRowsUp, p)) {
    context_.game.Click(p);
    step = kFirstLeg;
  }
}

void GoldTask::gold_scan(TaskStep legStep) {
  const int leg = static_cast<int>(legStep - kFirstLeg);
  if (leg < 0 || leg >= kGoldLegs) return;
  std::atomic<int32_t>& ticks = leg_tick[leg];
  if (ticks >= kDragsPerLeg) {
    ticks = 0;
    step = kFirstLeg + (leg + 1) % kGoldLegs;
    return;
  }
  StepCall call(context_, CallCapture::kPerSearch);
  SearchRegion region;
  MatchPoint p;
  if (MapRegion(context_.game, kScanTrimRight, kScanTrimBottom, region) &&
      call.Text("txt_gold_mine", kMapYellow, region, kRowsUp, p)) {
    context_.console.AppendClockLine("]发现金矿");
    ticks = 0;
    step = kCheckMine;
    return;
  }
  ++ticks;
  const WindowBox box = context_.game.Box();
  const MapDrag drag = GoldLegDrag(leg, box.width, box.height);
  DragMap(context_.game, drag.from, drag.to);
}

void GoldTask::gold_check_mine() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_attack_wide", kAnyInkColour, p)) {
    step = kAttack;
    return;
  }
  if (call.Picture("pic_gold_mine_grid_icon", p) || call.Picture("pic_gold_mine_frame_corner", p)) {
    context_.console.AppendClockLine("]目前的金矿是满的");
    step = kCloseWindows;
    return;
  }
  if (call.Picture("pic_close_x_button", p)) {
    context_.game.KeyPress(kKeyDown);
    step = kCloseWindows;
    return;
  }
  if (call.Picture("pic_monster_marker", p)) {
    mine_miss = 0;
    context_.console.AppendClockLine("]确定金矿坐标");
    step = kAttack;
    return;
  }
  if (call.Text("txt_gold_mine", kMapYellow, p)) context_.game.Click(p);
  if (!call.Text("txt_gold_mine", kMapYellow, p)) ++mine_miss;
  if (mine_miss >= kMineMisses) {
    SnapshotGiveUp(context_, GiveUp::kGoldMineMissed);
    mine_miss = 0;
    step = kFirstLeg;
  }
}

void GoldTask::gold_attack() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_attack_wide", kAnyInkColour, p)) {
    context_.game.Click(p);
    context_.console.AppendClockLine("]攻击怪物坐标");
    step = kFirstLeg;
  }
}

void GoldTask::gold_close_windows() {
  if (++gold_close_tick <= kClosingEscs) {
    context_.game.KeyPress(kEsc);
  } else {
    gold_close_tick = 0;
    step = kReturn;
  }
}

void GoldTask::gold_return() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_confirm_do_you", kAnyInkColour, p)) {
    context_.game.Click(Offset(p, kConfirmDx, kConfirmDy));
    step = kEnd;
  } else {
    context_.game.KeyPress(kKeyQ);
  }
}

GoldTask::GoldTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kOpenMap, [this] { gold_open_map(); });
  DeclareStep(kLockHero, [this] { gold_lock_hero(); });
  for (TaskStep leg = kFirstLeg; leg < kFirstLeg + kGoldLegs; ++leg)
    DeclareStep(leg, [this, leg] { gold_scan(leg); });
  DeclareStep(kCheckMine, [this] { gold_check_mine(); });
  DeclareStep(kAttack, [this] { gold_attack(); });
  DeclareStep(kCloseWindows, [this] { gold_close_windows(); });
  DeclareStep(kReturn, [this] { gold_return(); });
}

}  // namespace lumo
