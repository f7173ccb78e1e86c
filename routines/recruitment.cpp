#include "routines/recruitment.h"

namespace lumo {

std::atomic<int32_t> recruit_tick{0};

namespace {

constexpr int kTask = 4;
constexpr int32_t kRecruitCalls = 2;  // step 2 runs on three calls

// Step 3: the first of these found is clicked and the step stays.
struct ReplenishRow {
  bool picture;
  const char* name;
  int32_t dx, dy;
};
constexpr ReplenishRow kReplenish[] = {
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
    recruit_step = 2;
  } else {
    recruit_step = 3;
  }
}

void recruit_press(RoutineContext& context) {
  if (++recruit_tick > kRecruitCalls) {
    recruit_tick = 0;
    recruit_step = 3;  // the rest of this call still runs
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
  for (const ReplenishRow& row : kReplenish) {
    const bool found = row.picture ? call.Picture(row.name, p)
                                   : call.Text(row.name, kAnyInkColour, p);
    if (found) {
      context.game.click(Offset(p, row.dx, row.dy));
      return;
    }
  }
  recruit_step = 4;
}

void PlugRecruitment(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, 1, [&context] { recruit_open(context); });
  table.Set(kTask, 2, [&context] { recruit_press(context); });
  table.Set(kTask, 3, [&context] { recruit_replenish(context); });
}

}  // namespace lumo
