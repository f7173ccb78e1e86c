#include "routines/maze.h"

#include "routines/experience_guide.h"
#include "routines/give_up_snapshot.h"

namespace lumo {

std::atomic<int32_t> sweep_setup_tick{0};
std::atomic<int32_t> maze_close_tick{0};

namespace {

constexpr int kTask = kMazeTask;
const TaskStep kEnd = TaskChain()[kTask].end;
constexpr TaskStep kOpenGuide = 1, kGo = 2, kAnswer = 3, kOpenSweep = 4, kSweepSetup = 5,
                   kWaitFinish = 6, kCloseWindows = 8;

constexpr const char* kNoKeyRadio = "单选框8";         // 不使用
constexpr const char* kResetCheckBox = "选择框33";     // 是否重置迷宫
constexpr const char* kFloorLimitCheckBox = "选择框39";  // 限制扫荡到：
constexpr const char* kFloorLimitEdit = "编辑框13";

constexpr int32_t kColumnsLeft = kScanColumnsLeft;

constexpr int32_t kAbandonDx = 0, kAbandonDy = 56;
constexpr int32_t kSweepButtonDx = 142, kSweepButtonDy = 383;
// kSweepSetup acts on its 2nd, 3rd and 4th call and moves on from the 5th.
constexpr int32_t kFloorFieldCall = 2, kFloorTextCall = 3, kStartSweepCall = 4, kSetupCalls = 5;
constexpr int32_t kFloorFieldDx = 182, kFloorFieldDy = 62;
constexpr int32_t kStartSweepDx = 127, kStartSweepDy = 189;
constexpr int32_t kCloseAttempts = 3;  // the fourth call ends the task

}  // namespace

void maze_open_guide(RoutineContext& context) {
  // Each visit begins here: the sweep dialog is set up afresh.
  sweep_setup_tick = 0;
  switch (OpenExperienceGuide(context)) {
    case GuideOpening::kOpened: maze_step = kGo; break;
    case GuideOpening::kIconClicked: break;
    case GuideOpening::kAbsent: maze_step = kEnd; break;  // no guide: the task is skipped
  }
}

void maze_go(RoutineContext& context) {
  // The WIN7+ console reads "立即前往" from one capture taken as the call
  // begins; the entry and "下一页" are searched afresh on both.
  StepCall goNow(context, OneCaptureOnWin7(context.game));
  StepCall fresh(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (fresh.Text("txt_maze_entry", kAnyInkColour, p)) {
    if (goNow.Text("txt_go_now", kAnyInkColour, p)) context.game.click(p);
    maze_step = kAnswer;
  } else if (fresh.Text("txt_next_page", kAnyInkColour, p)) {
    context.game.click(p);
  }
}

void maze_answer(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_confirm_abandon", kAnyInkColour, p)) {
    context.game.click(Offset(p, kAbandonDx, kAbandonDy));
  } else if (call.Picture("pic_maze_reset_panel", p)) {
    if (context.console.IsChecked(kResetCheckBox)) {
      context.game.click(p);
    } else {
      maze_step = kCloseWindows;
    }
  } else if (call.Picture("pic_check_mark", p)) {
    if (context.console.IsChecked(kNoKeyRadio)) context.game.click(p);  // no key used
    maze_step = kOpenSweep;
  }
}

void maze_open_sweep(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_maze_title", kAnyInkColour, call.Window(), kColumnsLeft, p))
    context.game.click(Offset(p, kSweepButtonDx, kSweepButtonDy));
  maze_step = kSweepSetup;
}

void maze_sweep_setup(RoutineContext& context) {
  const int32_t tick = ++sweep_setup_tick;
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (tick == kFloorFieldCall && context.console.IsChecked(kFloorLimitCheckBox) &&
      call.Text("txt_maze_sweep_title", kAnyInkColour, window, kColumnsLeft, p)) {
    context.game.double_click(Offset(p, kFloorFieldDx, kFloorFieldDy));
  }
  // The edit's text goes to the game as it is, digits or not: the game's
  // field decides what it accepts.
  if (tick == kFloorTextCall) context.game.send_text(context.console.Text(kFloorLimitEdit));
  if (tick == kStartSweepCall &&
      call.Text("txt_maze_sweep_title", kAnyInkColour, window, kColumnsLeft, p)) {
    context.game.click(Offset(p, kStartSweepDx, kStartSweepDy));
  }
  if (tick >= kSetupCalls) maze_step = kWaitFinish;
}

void maze_wait_finish(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (call.Picture("pic_speed_up_button", window, kColumnsLeft, p)) {
    context.console.AppendClockLine("]完成迷宫扫荡");
    context.game.key_press(kEsc);
    maze_step = kEnd;
  }
  if (call.Text("txt_maze_title", kAnyInkColour, window, kColumnsLeft, p)) maze_step = kCloseWindows;
}

void maze_close_windows(RoutineContext& context) {
  if (++maze_close_tick > kCloseAttempts) {
    SnapshotGiveUp(context, GiveUp::kMazeLastClosing);
    maze_close_tick = 0;
    maze_step = kEnd;
    return;
  }
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_beige_tab_a", p) || call.Picture("pic_beige_tab_b", p)) {
    context.game.click(p);
  } else {
    context.game.key_press(kEsc);
  }
}

void PlugMaze(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kOpenGuide, [&context] { maze_open_guide(context); });
  table.Set(kTask, kGo, [&context] { maze_go(context); });
  table.Set(kTask, kAnswer, [&context] { maze_answer(context); });
  table.Set(kTask, kOpenSweep, [&context] { maze_open_sweep(context); });
  table.Set(kTask, kSweepSetup, [&context] { maze_sweep_setup(context); });
  table.Set(kTask, kWaitFinish, [&context] { maze_wait_finish(context); });
  table.Set(kTask, kCloseWindows, [&context] { maze_close_windows(context); });
}

}  // namespace lumo
