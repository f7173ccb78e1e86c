#include "routines/maze.h"

#include "routines/experience_guide.h"
#include "routines/give_up_snapshot.h"

namespace lumo {

namespace {

constexpr int32_t kColumnsLeft = kScanColumnsLeft;

constexpr int32_t kAbandonDx = 0, kAbandonDy = 56;
constexpr int32_t kSweepButtonDx = 142, kSweepButtonDy = 383;
// MazeTask::kSweepSetup acts on its 2nd, 3rd and 4th call and moves on from the 5th.
constexpr int32_t kFloorFieldCall = 2, kFloorTextCall = 3, kStartSweepCall = 4, kSetupCalls = 5;
constexpr int32_t kFloorFieldDx = 182, kFloorFieldDy = 62;
constexpr int32_t kStartSweepDx = 127, kStartSweepDy = 189;
constexpr int32_t kCloseAttempts = 3;  // the fourth call ends the task

}  // namespace

void MazeTask::maze_open_guide() {
  // Each visit begins here: the sweep dialog is set up afresh.
  sweep_setup_tick = 0;
  switch (OpenExperienceGuide(context_)) {
    case GuideOpening::kOpened: step = kGo; break;
    case GuideOpening::kIconClicked: break;
    case GuideOpening::kAbsent: step = kEnd; break;  // no guide: the task is skipped
  }
}

void MazeTask::maze_go() {
  // The WIN7+ console reads "立即前往" from one capture taken as the call
  // begins; the entry and "下一页" are searched afresh on both.
  StepCall goNow(context_, OneCaptureOnWin7(context_.game));
  StepCall fresh(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (fresh.Text("txt_maze_entry", kAnyInkColour, p)) {
    if (goNow.Text("txt_go_now", kAnyInkColour, p)) context_.game.Click(p);
    step = kAnswer;
  } else if (fresh.Text("txt_next_page", kAnyInkColour, p)) {
    context_.game.Click(p);
  }
}

void MazeTask::maze_answer() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_confirm_abandon", kAnyInkColour, p)) {
    context_.game.Click(Offset(p, kAbandonDx, kAbandonDy));
  } else if (call.Picture("pic_maze_reset_panel", p)) {
    if (context_.options.Maze().resetMaze) {
      context_.game.Click(p);
    } else {
      step = kCloseWindows;
    }
  } else if (call.Picture("pic_check_mark", p)) {
    if (context_.options.Maze().useNoKey) context_.game.Click(p);  // no key used
    step = kOpenSweep;
  }
}

void MazeTask::maze_open_sweep() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_maze_title", kAnyInkColour, call.Window(), kColumnsLeft, p))
    context_.game.Click(Offset(p, kSweepButtonDx, kSweepButtonDy));
  step = kSweepSetup;
}

void MazeTask::maze_sweep_setup() {
  const int32_t tick = ++sweep_setup_tick;
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (tick == kFloorFieldCall && context_.options.Maze().limitFloor &&
      call.Text("txt_maze_sweep_title", kAnyInkColour, window, kColumnsLeft, p)) {
    context_.game.DoubleClick(Offset(p, kFloorFieldDx, kFloorFieldDy));
  }
  // The edit's text goes to the game as it is, digits or not: the game's
  // field decides what it accepts.
  if (tick == kFloorTextCall) context_.game.SendText(context_.options.Maze().floorText);
  if (tick == kStartSweepCall &&
      call.Text("txt_maze_sweep_title", kAnyInkColour, window, kColumnsLeft, p)) {
    context_.game.Click(Offset(p, kStartSweepDx, kStartSweepDy));
  }
  if (tick >= kSetupCalls) step = kWaitFinish;
}

void MazeTask::maze_wait_finish() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (call.Picture("pic_speed_up_button", window, kColumnsLeft, p)) {
    context_.console.AppendClockLine("]完成迷宫扫荡");
    context_.game.KeyPress(kEsc);
    step = kEnd;
  }
  if (call.Text("txt_maze_title", kAnyInkColour, window, kColumnsLeft, p)) step = kCloseWindows;
}

void MazeTask::maze_close_windows() {
  if (++maze_close_tick > kCloseAttempts) {
    SnapshotGiveUp(context_, GiveUp::kMazeLastClosing);
    maze_close_tick = 0;
    step = kEnd;
    return;
  }
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_beige_tab_a", p) || call.Picture("pic_beige_tab_b", p)) {
    context_.game.Click(p);
  } else {
    context_.game.KeyPress(kEsc);
  }
}

MazeTask::MazeTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kOpenGuide, [this] { maze_open_guide(); });
  DeclareStep(kGo, [this] { maze_go(); });
  DeclareStep(kAnswer, [this] { maze_answer(); });
  DeclareStep(kOpenSweep, [this] { maze_open_sweep(); });
  DeclareStep(kSweepSetup, [this] { maze_sweep_setup(); });
  DeclareStep(kWaitFinish, [this] { maze_wait_finish(); });
  DeclareStep(kCloseWindows, [this] { maze_close_windows(); });
}

}  // namespace lumo
