#include "routines/arena.h"

#include "routines/give_up_snapshot.h"

namespace lumo {

namespace {

// The drag on the colosseum screen: from the title, and how far down.
constexpr int32_t kDragDx = 80, kDragDy = 187, kDragLength = 10;
constexpr int32_t kDragHoldMs = 600;

// The cooldown notice is looked for on every fifth call, the watchdog on
// every twelfth.
constexpr int32_t kCooldownCalls = 4;
constexpr int32_t kWatchdogCalls = 11;

}  // namespace

void ArenaTask::arena_find_challenge() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_can_challenge", kNoticeGreen, p)) {
    context_.game.Click(p);
    context_.console.AppendClockLine("]竞技开始");
    step = kOpen;
  } else {
    step = kEnd;
  }
}

void ArenaTask::arena_open() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_colosseum_title", kAnyInkColour, p)) {
    const MatchPoint start = Offset(p, kDragDx, kDragDy);
    const MatchPoint end = Offset(start, 0, kDragLength);
    context_.game.LeftDown(start);
    context_.game.MouseMove(end, kLeftButtonHeld);
    context_.game.Sleep(kDragHoldMs);
    context_.game.Click(end);
  }
  step = kFight;
}

void ArenaTask::arena_fight() {
  ++arena_fail_tick;
  ++arena_cooldown_tick;
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_colosseum_token_icon", p)) context_.game.Click(p);
  if (call.Picture("pic_colosseum_side_strip", p)) context_.game.Click(p);

  if (arena_cooldown_tick > kCooldownCalls) {
    if (call.Text("txt_queue_cooldown", kAnyInkColour, p)) {
      context_.game.KeyPress(kEsc);
      step = kEnd;
    }
    arena_cooldown_tick = 0;
  }
  if (arena_fail_tick > kWatchdogCalls) {
    if (call.Text("txt_colosseum_title", kAnyInkColour, p)) {  // the screen is still open
      context_.console.AppendClockLine("]操作失败_下循环修复");
      SnapshotGiveUp(context_, GiveUp::kArenaWatchdog);
      context_.game.KeyPress(kEsc);
      step = kEnd;
    }
    arena_fail_tick = 0;
  }
}

ArenaTask::ArenaTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kFindChallenge, [this] { arena_find_challenge(); });
  DeclareStep(kOpen, [this] { arena_open(); });
  DeclareStep(kFight, [this] { arena_fight(); });
}

}  // namespace lumo
