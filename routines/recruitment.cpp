#include "routines/recruitment.h"

namespace lumo {

namespace {

constexpr int32_t kRecruitCalls = 2;  // RecruitTask::kPress runs on three calls

// RecruitTask::kReplenish: the first of these found is clicked and the step stays.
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

void RecruitTask::recruit_open() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_recruit_entry", kAnyInkColour, p)) {
    context_.game.Click(p);
    step = kPress;
  } else {
    step = kReplenish;
  }
}

void RecruitTask::recruit_press() {
  if (++recruit_tick > kRecruitCalls) {
    recruit_tick = 0;
    step = kReplenish;  // the rest of this call still runs
  }
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_ok_button", kAnyInkColour, p)) {
    context_.game.Click(p);
    context_.console.AppendClockLine("]招募了一批士兵");
  }
  if (call.Text("txt_recruit_button", kAnyInkColour, p)) context_.game.Click(p);
}

void RecruitTask::recruit_replenish() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  for (const ReplenishRow& row : kReplenishRows) {
    const bool found = row.picture ? call.Picture(row.name, p)
                                   : call.Text(row.name, kAnyInkColour, p);
    if (found) {
      context_.game.Click(Offset(p, row.dx, row.dy));
      return;
    }
  }
  step = kEnd;
}

RecruitTask::RecruitTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kOpen, [this] { recruit_open(); });
  DeclareStep(kPress, [this] { recruit_press(); });
  DeclareStep(kReplenish, [this] { recruit_replenish(); });
}

}  // namespace lumo
