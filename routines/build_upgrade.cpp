#include "routines/build_upgrade.h"

namespace lumo {

namespace {

struct Building {
  TaskStep step;
  const char* label;
  int32_t dx, dy;  // the panel's upgrade button from "所需时间"
  TaskStep next;
};

// One step a building, in the order they are upgraded.
const Building kBuildings[] = {
    {BuildTask::kInteriorHall, "txt_interior_hall", 257, -26, BuildTask::kBarracks},
    {BuildTask::kBarracks, "txt_barracks", 177, -26, BuildTask::kWarehouse},
    {BuildTask::kWarehouse, "txt_warehouse", 175, -23, BuildTask::kDwelling},
    {BuildTask::kDwelling, "txt_dwelling", 175, -23, BuildTask::kSeminary},
    {BuildTask::kSeminary, "txt_seminary", 375, -25, BuildTask::kEnd},
};

}  // namespace

void BuildTask::build_check_queue() {
  StepCall call(context_, OneCaptureOnWin7(context_.game));
  MatchPoint p;
  if (call.Text("txt_build_queue_waiting", kNoticeGreen, p)) {
    context_.console.AppendClockLine("]建筑成立启动升级");
    step = kInteriorHall;
  } else {
    step = kEnd;
  }
}

void BuildTask::build_upgrade(TaskStep building) {
  const Building* row = nullptr;
  for (const Building& b : kBuildings)
    if (b.step == building) row = &b;
  if (row == nullptr) return;

  StepCall call(context_, OneCaptureOnWin7(context_.game));
  MatchPoint p;
  // An open panel comes first, whichever building it belongs to.
  if (call.Text("txt_time_required", kAnyInkColour, p)) {
    context_.game.Click(Offset(p, row->dx, row->dy));
    context_.game.Pause(500);
    context_.game.KeyPress(kEsc);
    step = row->next;
    return;
  }
  if (call.Text(row->label, kAnyInkColour, p)) {
    context_.game.Click(p);  // opens the panel; the next call finds "所需时间"
    return;
  }
  step = row->next;
}

BuildTask::BuildTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kCheckQueue, [this] { build_check_queue(); });
  for (const Building& b : kBuildings) {
    const TaskStep value = b.step;
    DeclareStep(value, [this, value] { build_upgrade(value); });
  }
}

}  // namespace lumo
