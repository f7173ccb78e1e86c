#include "routines/multi_arena.h"

#include "routines/boss.h"

namespace lumo {

namespace {

constexpr int32_t kColumnsRight = 3;  // every search of the arena scans columns left to right

// The arena's entry from "竞技".
constexpr int32_t kEntryDx = -103, kEntryDy = 409;
// The leave button of a room a member left, from its picture.
constexpr int32_t kMemberLeftDx = 52, kMemberLeftDy = 120;

// The room list, from "竞技": the entry clicked on each odd tick of MultiArena::kFindRoom,
// and the next-page button from tick 17 on.
struct RoomClick {
  int32_t tick, dx, dy;
};
constexpr RoomClick kRooms[] = {
    {1, -213, 95},  {3, 0, 97},   {5, -213, 190},  {7, 0, 183},
    {9, -213, 290}, {11, 0, 293}, {13, -213, 390}, {15, 0, 397},
};
constexpr int32_t kLastRoomTick = 17;
constexpr int32_t kLastDx = -70, kLastDy = 472;

// "您今日竞技场": its close button; the password room's "数" in red and its
// cancel button.
constexpr int32_t kTodayDx = 56, kTodayDy = 92;
constexpr int32_t kPasswordRed = 0x0303D6;  // R 214, G 3, B 3
constexpr int32_t kCancelDy = 44;

constexpr int kLeaveHour = 13;
constexpr int32_t kLastLeaveTick = 8;

const char kMemberLeftLine[] = "      有人退出_为节约时间启动重新找房间";

bool FindText(StepCall& call, const char* name, int32_t ink, MatchPoint& p) {
  return call.Text(name, ink, call.Window(), kColumnsRight, p);
}
bool FindPicture(StepCall& call, const char* name, MatchPoint& p) {
  return call.Picture(name, call.Window(), kColumnsRight, p);
}

}  // namespace

MultiArena::MultiArena(RoutineContext& context, ChainControl& chain)
    : context_(context), chain_(chain) {}

void MultiArena::multi_arena_start(const LocalTime& now) {
  if (!ScheduleDue(context_.options.MultiArena().schedule, now)) return;
  multi_arena_step = kEnter;
  context_.runtime.StartThread([this] { multi_arena_loop(); });
  context_.console.AppendDateTimeLine("        设置时间已到启动多人竞技系统", kKeepSelection);
  context_.options.MarkScheduleFired(Schedule::kMultiArena);
}

void MultiArena::multi_arena_loop() {
  Runtime& runtime = context_.runtime;
  for (int32_t cycle = 0; cycle < kLoopCycles; ++cycle) {
    runtime.Sleep(kLoopPeriodMs);
    if (!chain_.Running()) return;
    switch (multi_arena_step.load()) {
      case kEnter: runtime.StartThread([this] { multi_arena_enter(); }); break;
      case kFindRoom: runtime.StartThread([this] { multi_arena_find_room(); }); break;
      case kReady: runtime.StartThread([this] { multi_arena_ready(); }); break;
      case kCheckRoom: runtime.StartThread([this] { multi_arena_check_room(); }); break;
      case kRelease: chain_.ReleaseTasks(); return;
      case kLeave: runtime.StartThread([this] { multi_arena_leave(); }); break;
      default: break;
    }
  }
}

void MultiArena::multi_arena_enter() {
  StepCall call(context_, CallCapture::kPerSearch);
  // The entry may lie outside the game window's own box: search up to the
  // screen's size.
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_competition_title", kAnyInkColour, screen, kColumnsRight, p)) {
    context_.game.Click(Offset(p, kEntryDx, kEntryDy));
    context_.console.AppendDateTimeLine("      进入多人竞技场景");
    multi_arena_step = kFindRoom;
    chain_.ParkTasks();
  } else if (call.Picture("pic_multi_arena_entry", screen, kColumnsRight, p)) {
    context_.game.Click(p);
  }
}

void MultiArena::multi_arena_find_room() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (FindPicture(call, "pic_room_member_left", p)) {
    context_.game.Click(Offset(p, kMemberLeftDx, kMemberLeftDy));
    context_.console.AppendDateTimeLine(kMemberLeftLine);
    multi_arena_step = kCheckRoom;
    return;
  }
  if (FindPicture(call, "pic_room_ready_button", p)) {
    multi_arena_step = kReady;
    return;
  }
  const int32_t tick = ++room_tick;
  if (tick >= kLastRoomTick) {
    // The counter starts again only once the last click was made.
    if (FindText(call, "txt_competition_title", kAnyInkColour, p)) {
      context_.game.Click(Offset(p, kLastDx, kLastDy));
      room_tick = 0;
    }
  } else {
    for (const RoomClick& room : kRooms) {
      if (room.tick != tick) continue;
      if (FindText(call, "txt_competition_title", kAnyInkColour, p))
        context_.game.Click(Offset(p, room.dx, room.dy));
    }
  }
  multi_arena_step = kCheckRoom;
}

void MultiArena::multi_arena_ready() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (FindPicture(call, "pic_room_ready_button", p)) {
    context_.game.Click(p);
    context_.console.AppendDateTimeLine("      准备完毕");
    ready_point = p;
  } else if (FindPicture(call, "pic_room_member_left", p)) {
    context_.game.Click(Offset(p, kMemberLeftDx, kMemberLeftDy));
    context_.console.AppendDateTimeLine(kMemberLeftLine);
  }
  context_.game.Click(ready_point.load());
  multi_arena_step = kFindRoom;
}

void MultiArena::multi_arena_check_room() {
  if (context_.runtime.LocalNow().hour >= kLeaveHour) {
    multi_arena_step = kLeave;
    return;
  }
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (FindText(call, "txt_arena_today", kAnyInkColour, p)) {  // today's entries are used up
    context_.game.Click(Offset(p, kTodayDx, kTodayDy));
    multi_arena_step = kLeave;
    return;
  }
  if (FindText(call, "txt_number_char", kPasswordRed, p)) {
    context_.game.Click(Offset(p, 0, kCancelDy));
    context_.console.AppendDateTimeLine("      取消多人竞技密码房间");
  }
  multi_arena_step = kFindRoom;
}

void MultiArena::multi_arena_leave() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  const int32_t tick = ++leave_tick;
  if (tick == 1 || tick == 2) {
    if (FindPicture(call, "pic_return_button_edge", p)) context_.game.Click(p);
  }
  if (tick >= kLastLeaveTick) {
    if (FindText(call, "txt_arena_title", kAnyInkColour, p)) context_.game.KeyPress(kEsc);
    leave_tick = 0;
    multi_arena_step = kRelease;
  }
}

}  // namespace lumo
