#include "routines/build_upgrade.h"

namespace lumo {

namespace {

constexpr int kTask = kBuildTask;
const TaskStep kEnd = TaskChain()[kTask].end;
// build_step: the queue check, then one step a building in the order below.
constexpr TaskStep kCheckQueue = 1, kInteriorHall = 2, kBarracks = 3, kWarehouse = 4,
                   kDwelling = 5, kSeminary = 6;

struct Building {
  TaskStep step;
  const char* label;
  int32_t dx, dy;  // the panel's upgrade button from "所需时间"
  TaskStep next;
};

const Building kBuildings[] = {
    {kInteriorHall, "txt_interior_hall", 257, -26, kBarracks},
    {kBarracks, "txt_barracks", 177, -26, kWarehouse},
    {kWarehouse, "txt_warehouse", 175, -23, kDwelling},
    {kDwelling, "txt_dwelling", 175, -23, kSeminary},
    {kSeminary, "txt_seminary", 375, -25, kEnd},
};

}  // namespace

void build_check_queue(RoutineContext& context) {
  StepCall call(context, OneCaptureOnWin7(context.game));
  MatchPoint p;
  if (call.Text("txt_build_queue_waiting", kNoticeGreen, p)) {
    context.console.AppendClockLine("]建筑成立启动升级");
    build_step = kInteriorHall;
  } else {
    build_step = kEnd;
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
  table.Set(kTask, kCheckQueue, [&context] { build_check_queue(context); });
  for (const Building& b : kBuildings) {
    const TaskStep step = b.step;
    table.Set(kTask, step, [&context, step] { build_upgrade(context, step); });
  }
}

}  // namespace lumo
