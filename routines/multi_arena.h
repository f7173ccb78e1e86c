// Multiplayer arena (XP console only): at the time set on the console, enter
// the arena, park the task chain and keep joining rooms (ready button, rooms
// a member left, password rooms) until the day's entries are used up or the
// clock reaches 13:00; then leave the scene and release the chain.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/log_lines.h"
#include "engine/run_control.h"
#include "routines/routine_context.h"

namespace lumo {

// 1 enter, 2 look for a room, 3 ready, 4 check the room and the day,
// 5 finished, 6 leave the scene.
extern std::atomic<int32_t> multi_arena_step;
// Calls of step 2 without a room event: picks the room-list entry to click.
extern std::atomic<int32_t> room_tick;
// Calls of step 6.
extern std::atomic<int32_t> leave_tick;
// Where the last ready button was found; (0, 0) until one was. These three
// keep their values between visits.
extern std::atomic<MatchPoint> ready_point;

// The end of the clock check on the XP console: starts the loop when the
// arena's schedule is due at `now`.
void multi_arena_start(RoutineContext& context, TaskEngine& engine, const LocalTime& now);
void multi_arena_loop(RoutineContext& context, TaskEngine& engine);

void multi_arena_enter(RoutineContext& context, TaskEngine& engine);  // step 1
void multi_arena_find_room(RoutineContext& context);                  // step 2
void multi_arena_ready(RoutineContext& context);                      // step 3
void multi_arena_check_room(RoutineContext& context);                 // step 4
void multi_arena_leave(RoutineContext& context);                      // step 6

}  // namespace lumo
