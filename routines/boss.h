// BOSS schedule and fight: a clock check every 3 s compares the PC clock with
// the three start times on the console; a match starts the BOSS loop, which
// enters the BOSS scene, parks the task chain, buys the chosen encouragement,
// keeps the fight going and releases the chain when the battle is over. On
// the XP console the same check also starts the multiplayer arena.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/log_lines.h"
#include "engine/run_control.h"
#include "routines/multi_arena.h"
#include "routines/routine_context.h"

namespace lumo {

// Whether a clock entry is due at `now`: it is ticked and its hour and
// minute equal the clock's.
bool ScheduleDue(const ScheduleOptions& schedule, const LocalTime& now);

class BossFight {
 public:
  // boss_step: entering, encouragement, the fight, then the chain's release.
  enum Step : int32_t { kEnter = 1, kInspire = 2, kFight = 3, kRelease = 4 };
  static constexpr unsigned kLoopPeriodMs = 2200;
  static constexpr int32_t kLoopCycles = 99999;

  // The multiplayer arena's schedule is checked with the BOSS clock on the
  // XP console.
  BossFight(RoutineContext& context, ChainControl& chain, MultiArena& multiArena);

  // Timer 6: shows the clock, sets the BOSS step to entering and starts the
  // BOSS loop per due entry, and on the XP console checks the multiplayer
  // arena's schedule.
  void check_schedule();
  // Starts boss_loop in a new thread unless a BOSS loop runs: one loop at a
  // time drives the fight (two would click every button twice), and a
  // running one takes up the step just set. False when one was running.
  bool start_boss_loop();
  void boss_loop();

  void boss_enter();    // step 1
  void boss_inspire();  // step 2
  void boss_fight();    // step 3

  std::atomic<int32_t> boss_step{0};
  // Encouragement purchases attempted in the current fight.
  std::atomic<int32_t> inspire_count{0};

 private:
  RoutineContext& context_;
  ChainControl& chain_;
  MultiArena& multiArena_;
  // Whether a loop started by start_boss_loop runs.
  std::atomic<bool> loopRunning_{false};
  // An entry fired while a loop ran and that loop has not yet read it: if
  // the loop ends without reading it (it was ending just then), the entry
  // starts a loop of its own.
  std::atomic<bool> entryWaiting_{false};
};

}  // namespace lumo
