#include "routines/multi_arena.h"

#include "routines/boss.h"

namespace lumo {

std::atomic<int32_t> multi_arena_step{0};
std::atomic<int32_t> room_tick{0};
std::atomic<int32_t> leave_tick{0};
std::atomic<MatchPoint> ready_point{MatchPoint{}};

namespace {

constexpr const char* kScheduleCheckBox = "选择框38";  // 多人竞技启动时间
constexpr const char* kHourEdit = "编辑框20";
constexpr const char* kMinuteEdit = "编辑框21";

constexpr unsigned kLoopPeriodMs = 2000;
constexpr int32_t kLoopCycles = 99999;
// multi_arena_step: entering, finding a room, getting ready, watching the
// room, leaving, then the chain's release.
constexpr int32_t kEnter = 1, kFindRoom = 2, kReady = 3, kCheckRoom = 4, kRelease = 5, kLeave = 6;

constexpr int32_t kColumnsRight = 3;  // every search of the arena scans columns left to right

// The arena's entry from "竞技".
constexpr int32_t kEntryDx = -103, kEntryDy = 409;
// The leave button of a room a member left, from its picture.
constexpr int32_t kMemberLeftDx = 52, kMemberLeftDy = 120;

// The room list, from "竞技": the entry clicked on each odd tick of kFindRoom,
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

void multi_arena_start(RoutineContext& context, TaskEngine& engine, const LocalTime& now) {
  if (!ScheduleDue(context.console, kScheduleCheckBox, kHourEdit, kMinuteEdit, now)) return;
  multi_arena_step = kEnter;
  context.runtime.StartThread([&context, &engine] { multi_arena_loop(context, engine); });
  context.console.AppendDateTimeLine("        设置时间已到启动多人竞技系统", kKeepSelection);
  context.console.SetText(kHourEdit, kScheduleDone);
  context.console.SetText(kMinuteEdit, kScheduleDone);
}

void multi_arena_loop(RoutineContext& context, TaskEngine& engine) {
  Runtime& runtime = context.runtime;
  for (int32_t cycle = 0; cycle < kLoopCycles; ++cycle) {
    runtime.Sleep(kLoopPeriodMs);
    if (!engine.Running()) return;
    switch (multi_arena_step.load()) {
      case kEnter: runtime.StartThread([&context, &engine] { multi_arena_enter(context, engine); }); break;
      case kFindRoom: runtime.StartThread([&context] { multi_arena_find_room(context); }); break;
      case kReady: runtime.StartThread([&context] { multi_arena_ready(context); }); break;
      case kCheckRoom: runtime.StartThread([&context] { multi_arena_check_room(context); }); break;
      case kRelease: engine.ReleaseTasks(); return;
      case kLeave: runtime.StartThread([&context] { multi_arena_leave(context); }); break;
      default: break;
    }
  }
}

void multi_arena_enter(RoutineContext& context, TaskEngine& engine) {
  StepCall call(context, CallCapture::kPerSearch);
  // The entry may lie outside the game window's own box: search up to the
  // screen's size.
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_competition_title", kAnyInkColour, screen, kColumnsRight, p)) {
    context.game.click(Offset(p, kEntryDx, kEntryDy));
    context.console.AppendDateTimeLine("      进入多人竞技场景");
    multi_arena_step = kFindRoom;
    engine.ParkTasks();
  } else if (call.Picture("pic_multi_arena_entry", screen, kColumnsRight, p)) {
    context.game.click(p);
  }
}

void multi_arena_find_room(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (FindPicture(call, "pic_room_member_left", p)) {
    context.game.click(Offset(p, kMemberLeftDx, kMemberLeftDy));
    context.console.AppendDateTimeLine(kMemberLeftLine);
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
      context.game.click(Offset(p, kLastDx, kLastDy));
      room_tick = 0;
    }
  } else {
    for (const RoomClick& room : kRooms) {
      if (room.tick != tick) continue;
      if (FindText(call, "txt_competition_title", kAnyInkColour, p))
        context.game.click(Offset(p, room.dx, room.dy));
    }
  }
  multi_arena_step = kCheckRoom;
}

void multi_arena_ready(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (FindPicture(call, "pic_room_ready_button", p)) {
    context.game.click(p);
    context.console.AppendDateTimeLine("      准备完毕");
    ready_point = p;
  } else if (FindPicture(call, "pic_room_member_left", p)) {
    context.game.click(Offset(p, kMemberLeftDx, kMemberLeftDy));
    context.console.AppendDateTimeLine(kMemberLeftLine);
  }
  context.game.click(ready_point.load());
  multi_arena_step = kFindRoom;
}

void multi_arena_check_room(RoutineContext& context) {
  if (context.runtime.LocalNow().hour >= kLeaveHour) {
    multi_arena_step = kLeave;
    return;
  }
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (FindText(call, "txt_arena_today", kAnyInkColour, p)) {  // today's entries are used up
    context.game.click(Offset(p, kTodayDx, kTodayDy));
    multi_arena_step = kLeave;
    return;
  }
  if (FindText(call, "txt_number_char", kPasswordRed, p)) {
    context.game.click(Offset(p, 0, kCancelDy));
    context.console.AppendDateTimeLine("      取消多人竞技密码房间");
  }
  multi_arena_step = kFindRoom;
}

void multi_arena_leave(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  const int32_t tick = ++leave_tick;
  if (tick == 1 || tick == 2) {
    if (FindPicture(call, "pic_return_button_edge", p)) context.game.click(p);
  }
  if (tick >= kLastLeaveTick) {
    if (FindText(call, "txt_arena_title", kAnyInkColour, p)) context.game.key_press(kEsc);
    leave_tick = 0;
    multi_arena_step = kRelease;
  }
}

}  // namespace lumo
