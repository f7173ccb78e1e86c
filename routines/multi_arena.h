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

class MultiArena {
 public:
  // multi_arena_step: entering, finding a room, getting ready, watching the
  // room, the chain's release, leaving the scene.
  enum Step : int32_t {
    kEnter = 1, kFindRoom = 2, kReady = 3, kCheckRoom = 4, kRelease = 5, kLeave = 6,
  };
  static constexpr unsigned kLoopPeriodMs = 2000;
  static constexpr int32_t kLoopCycles = 99999;

  MultiArena(RoutineContext& context, ChainControl& chain);

  // The end of the clock check on the XP console: starts the loop when the
  // arena's schedule is due at `now`.
  void multi_arena_start(const LocalTime& now);
  void multi_arena_loop();

  void multi_arena_enter();       // step 1
  void multi_arena_find_room();   // step 2
  void multi_arena_ready();       // step 3
  void multi_arena_check_room();  // step 4
  void multi_arena_leave();       // step 6

  std::atomic<int32_t> multi_arena_step{0};
  // Calls of step 2 without a room event: picks the room-list entry to click.
  std::atomic<int32_t> room_tick{0};
  // Calls of step 6.
  std::atomic<int32_t> leave_tick{0};
  // Where the last ready button was found; (0, 0) until one was. These three
  // keep their values between visits.
  std::atomic<MatchPoint> ready_point{MatchPoint{}};

 private:
  RoutineContext& context_;
  ChainControl& chain_;
};

}  // namespace lumo
