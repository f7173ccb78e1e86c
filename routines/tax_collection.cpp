#include "routines/tax_collection.h"

namespace lumo {

namespace {

// The levy button from the panel's "所需时间".
constexpr int32_t kLevyButtonDx = 218, kLevyButtonDy = 247;

}  // namespace

void TaxTask::tax_find_levy() {
  StepCall call(context_, OneCaptureOnWin7(context_.game));
  MatchPoint p;
  if (call.Text("txt_can_levy", kNoticeGreen, p)) {
    context_.game.Click(p);
    step = kPressLevy;
  } else {
    step = kEnd;
  }
}

void TaxTask::tax_press_levy() {
  StepCall call(context_, OneCaptureOnWin7(context_.game));
  MatchPoint p;
  if (call.Text("txt_time_required", kAnyInkColour, p))
    context_.game.Click(Offset(p, kLevyButtonDx, kLevyButtonDy));
  step = kClosePanel;
}

void TaxTask::tax_close_panel() {
  StepCall call(context_, OneCaptureOnWin7(context_.game));
  MatchPoint p;
  if (call.Text("txt_time_required", kAnyInkColour, p)) {
    context_.game.KeyPress(kEsc);  // again next call, until the panel is gone
  } else {
    step = kEnd;
  }
}

TaxTask::TaxTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kFindLevy, [this] { tax_find_levy(); });
  DeclareStep(kPressLevy, [this] { tax_press_levy(); });
  DeclareStep(kClosePanel, [this] { tax_close_panel(); });
}

}  // namespace lumo
