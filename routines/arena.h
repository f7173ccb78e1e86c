// Arena: when the city offers a challenge, open the colosseum, drag once on
// its screen and keep pressing the challenge controls until the game reports
// the queue cooling down; a watchdog gives up after twelve calls.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

class ArenaTask final : public Task {
 public:
  // arena_step.
  enum Step : TaskStep { kFindChallenge = 1, kOpen = 2, kFight = 3, kEnd = 5, kParked = 6 };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "arena_step", "arena_loop", /*periodMs*/ 1600, /*cycles*/ 9999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kFindChallenge, /*entryUnchecked*/ kEnd,
      /*release*/ kEnd, /*entryLine*/ "]竞技中", /*armsReturnTimer*/ false};

  explicit ArenaTask(RoutineContext& context);

  void arena_find_challenge();
  void arena_open();
  void arena_fight();

  // Calls of the fight step since the last watchdog check, and since the last
  // cooldown check; they keep their values across laps and runs.
  std::atomic<int32_t> arena_fail_tick{0};
  std::atomic<int32_t> arena_cooldown_tick{0};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
