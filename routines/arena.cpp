#include "routines/arena.h"

#include "routines/give_up_snapshot.h"

namespace lumo {

std::atomic<int32_t> arena_fail_tick{0};
std::atomic<int32_t> arena_cooldown_tick{0};

namespace {

constexpr int kTask = kArenaTask;
const TaskStep kEnd = TaskChain()[kTask].end;
constexpr TaskStep kFindChallenge = 1, kOpen = 2, kFight = 3;

// The drag on the colosseum screen: from the title, and how far down.
constexpr int32_t kDragDx = 80, kDragDy = 187, kDragLength = 10;
constexpr int32_t kDragHoldMs = 600;

// The cooldown notice is looked for on every fifth call, the watchdog on
// every twelfth.
constexpr int32_t kCooldownCalls = 4;
constexpr int32_t kWatchdogCalls = 11;

}  // namespace

void arena_find_challenge(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_can_challenge", kNoticeGreen, p)) {
    context.game.click(p);
    context.console.AppendClockLine("]竞技开始");
    arena_step = kOpen;
  } else {
    arena_step = kEnd;
  }
}

void arena_open(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_colosseum_title", kAnyInkColour, p)) {
    const MatchPoint start = Offset(p, kDragDx, kDragDy);
    const MatchPoint end = Offset(start, 0, kDragLength);
    context.game.left_down(start);
    context.game.mouse_move(end, kLeftButtonHeld);
    context.game.sleep(kDragHoldMs);
    context.game.click(end);
  }
  arena_step = kFight;
}

void arena_fight(RoutineContext& context) {
  ++arena_fail_tick;
  ++arena_cooldown_tick;
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_colosseum_token_icon", p)) context.game.click(p);
  if (call.Picture("pic_colosseum_side_strip", p)) context.game.click(p);

  if (arena_cooldown_tick > kCooldownCalls) {
    if (call.Text("txt_queue_cooldown", kAnyInkColour, p)) {
      context.game.key_press(kEsc);
      arena_step = kEnd;
    }
    arena_cooldown_tick = 0;
  }
  if (arena_fail_tick > kWatchdogCalls) {
    if (call.Text("txt_colosseum_title", kAnyInkColour, p)) {  // the screen is still open
      context.console.AppendClockLine("]操作失败_下循环修复");
      SnapshotGiveUp(context, GiveUp::kArenaWatchdog);
      context.game.key_press(kEsc);
      arena_step = kEnd;
    }
    arena_fail_tick = 0;
  }
}

void PlugArena(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kFindChallenge, [&context] { arena_find_challenge(context); });
  table.Set(kTask, kOpen, [&context] { arena_open(context); });
  table.Set(kTask, kFight, [&context] { arena_fight(context); });
}

}  // namespace lumo
