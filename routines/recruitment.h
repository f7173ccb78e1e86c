// Recruitment: open the recruitment screen, press its recruit button and
// confirm over three calls, then work through the troop replenishment
// dialog until none is left.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

class RecruitTask final : public Task {
 public:
  // recruit_step; a released chain goes on with the replenishment.
  enum Step : TaskStep { kOpen = 1, kPress = 2, kReplenish = 3, kEnd = 4, kParked = 5 };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "recruit_step", "recruit_loop", /*periodMs*/ 1600, /*cycles*/ 9999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kOpen, /*entryUnchecked*/ kEnd,
      /*release*/ kReplenish, /*entryLine*/ "]招兵中", /*armsReturnTimer*/ false};

  explicit RecruitTask(RoutineContext& context);

  void recruit_open();
  void recruit_press();
  void recruit_replenish();

  // Calls of the recruit step since it last moved on; not reset at entry.
  std::atomic<int32_t> recruit_tick{0};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
