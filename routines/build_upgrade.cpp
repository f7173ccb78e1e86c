#include "routines/build_upgrade.h"

namespace lumo {

namespace {

constexpr int kTask = 0;

struct Building {
  TaskStep step;
  const char* label;
  int32_t dx, dy;  // the panel's upgrade button from "所需时间"
  TaskStep next;
};

constexpr Building kBuildings[] = {
    {2, "txt_interior_hall", 257, -26, 3},
    {3, "txt_barracks", 177, -26, 4},
    {4, "txt_warehouse", 175, -23, 5},
    {5, "txt_dwelling", 175, -23, 6},
    {6, "txt_seminary", 375, -25, 7},
};

}  // namespace

void build_check_queue(RoutineContext& context) {
  StepCall call(context, OneCaptureOnWin7(context.game));
  MatchPoint p;
  if (call.Text("txt_build_queue_waiting", kNoticeGreen, p)) {
    context.console.AppendClockLine("]建筑成立启动升级");
    build_step = 2;
  } else {
    build_step = 7;
  }
}

void build_upgrade(RoutineContext& context, TaskStep step) {
  const Building* row = nullptr;
  for (const Building& b : kBuildings)
    if (b.step == step) row = &b;
  if (row == nullptr) return;

  StepCall call(context, OneCaptureOnWin7(context.game));
  MatchPoint p;
  // An open panel comes first, whichever building it belongs to.
  if (call.Text("txt_time_required", kAnyInkColour, p)) {
    context.game.click(Offset(p, row->dx, row->dy));
    context.game.pause(500);
    context.game.key_press(kEsc);
    build_step = row->next;
    return;
  }
  if (call.Text(row->label, kAnyInkColour, p)) {
    context.game.click(p);  // opens the panel; the next call finds "所需时间"
    return;
  }
  build_step = row->next;
}

void PlugBuildUpgrade(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, 1, [&context] { build_check_queue(context); });
  for (const Building& b : kBuildings) {
    const TaskStep step = b.step;
    table.Set(kTask, step, [&context, step] { build_upgrade(context, step); });
  }
}

}  // namespace lumo
