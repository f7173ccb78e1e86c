#include "routines/recruitment.h"

namespace lumo {

std::atomic<int32_t> recruit_tick{0};

namespace {

constexpr int kTask = kRecruitTask;
const TaskStep kEnd = TaskChain()[kTask].end;
constexpr TaskStep kOpen = 1, kPress = 2, kReplenish = 3;

constexpr int32_t kRecruitCalls = 2;  // kPress runs on three calls

// kReplenish: the first of these found is clicked and the step stays.
struct ReplenishRow {
  bool picture;
  const char* name;
  int32_t dx, dy;
};
constexpr ReplenishRow kReplenishRows[] = {
    {false, "txt_replenish_troops_title", 276, 17},
    {true, "pic_replenish_confirm_a", 0, 0},
    {true, "pic_replenish_confirm_b", 0, 0},
};

}  // namespace

void recruit_open(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_recruit_entry", kAnyInkColour, p)) {
    context.game.click(p);
    recruit_step = kPress;
  } else {
    recruit_step = kReplenish;
  }
}

void recruit_press(RoutineContext& context) {
  if (++recruit_tick > kRecruitCalls) {
    recruit_tick = 0;
    recruit_step = kReplenish;  // the rest of this call still runs
  }
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_ok_button", kAnyInkColour, p)) {
    context.game.click(p);
    context.console.AppendClockLine("]招募了一批士兵");
  }
  if (call.Text("txt_recruit_button", kAnyInkColour, p)) context.game.click(p);
}

void recruit_replenish(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  for (const ReplenishRow& row : kReplenishRows) {
    const bool found = row.picture ? call.Picture(row.name, p)
                                   : call.Text(row.name, kAnyInkColour, p);
    if (found) {
      context.game.click(Offset(p, row.dx, row.dy));
      return;
    }
  }
  recruit_step = kEnd;
}

void PlugRecruitment(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kOpen, [&context] { recruit_open(context); });
  table.Set(kTask, kPress, [&context] { recruit_press(context); });
  table.Set(kTask, kReplenish, [&context] { recruit_replenish(context); });
}

}  // namespace lumo
