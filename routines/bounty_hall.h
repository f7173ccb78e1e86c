// Bounty hall: open the hall from the city map, accept the missions of the
// six known kinds (purple only when "做紫色" is selected), then mission by
// mission recognise the active one by its keyword, carry it out, hand it in
// and return to the hall, until no known mission is left.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

class BountyTask final : public Task {
 public:
  // bounty_step: the hall, then one mission by its keyword, then the hand-in.
  enum Step : TaskStep {
    kOpenHall = 1, kAccept = 2, kHandIn = 5, kArrest = 6, kAmethyst = 7, kTimber = 8, kBrass = 9,
    kAstrology = 10, kSynthesis = 11, kIdentify = 19, kChooseStone = 21, kConfirmSmith = 22,
    kEnd = 20, kParked = 23,
  };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "bounty_step", "bounty_loop", /*periodMs*/ 2000, /*cycles*/ 999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kOpenHall, /*entryUnchecked*/ kEnd,
      /*release*/ kEnd, /*entryLine*/ "]悬赏任务中", /*armsReturnTimer*/ false};

  explicit BountyTask(RoutineContext& context);

  void bounty_open_hall();
  void bounty_accept();
  void bounty_identify();
  // Steps 6-9: arrest, amethyst, timber, brass.
  void bounty_mission(TaskStep mission);
  void bounty_astrology();
  void bounty_synthesis();
  void bounty_choose_stone();
  void bounty_confirm_smith();
  void bounty_hand_in();

  // Counters, each changed only by its own step; kept across passes and runs.
  std::atomic<int32_t> hall_miss{0};   // step 1: calls that saw neither title nor label
  std::atomic<int32_t> pick_tick{0};   // step 2: calls since the hall opened
  std::atomic<int32_t> astro_tick{0};  // step 10: free readings taken
  std::atomic<int32_t> scan_miss{0};   // step 19: calls without a known keyword
  std::atomic<int32_t> smith_tick{0};  // step 22: calls of the confirmation

 private:
  RoutineContext& context_;
};

}  // namespace lumo
