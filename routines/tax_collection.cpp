#include "routines/tax_collection.h"

namespace lumo {

namespace {

constexpr int kTask = kTaxTask;
const TaskStep kEnd = TaskChain()[kTask].end;
constexpr TaskStep kFindLevy = 1, kPressLevy = 2, kClosePanel = 3;
// The levy button from the panel's "所需时间".
constexpr int32_t kLevyButtonDx = 218, kLevyButtonDy = 247;

}  // namespace

void tax_find_levy(RoutineContext& context) {
  StepCall call(context, OneCaptureOnWin7(context.game));
  MatchPoint p;
  if (call.Text("txt_can_levy", kNoticeGreen, p)) {
    context.game.click(p);
    tax_step = kPressLevy;
  } else {
    tax_step = kEnd;
  }
}

void tax_press_levy(RoutineContext& context) {
  StepCall call(context, OneCaptureOnWin7(context.game));
  MatchPoint p;
  if (call.Text("txt_time_required", kAnyInkColour, p))
    context.game.click(Offset(p, kLevyButtonDx, kLevyButtonDy));
  tax_step = kClosePanel;
}

void tax_close_panel(RoutineContext& context) {
  StepCall call(context, OneCaptureOnWin7(context.game));
  MatchPoint p;
  if (call.Text("txt_time_required", kAnyInkColour, p)) {
    context.game.key_press(kEsc);  // again next call, until the panel is gone
  } else {
    tax_step = kEnd;
  }
}

void PlugTaxCollection(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kFindLevy, [&context] { tax_find_levy(context); });
  table.Set(kTask, kPressLevy, [&context] { tax_press_levy(context); });
  table.Set(kTask, kClosePanel, [&context] { tax_close_panel(context); });
}

}  // namespace lumo
