// Friend requests and daily tasks: accept every pending friend request,
// hand in the tasks that show the green "交", press the daily-task button
// and click the beige reward tabs until none is left.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

class FriendsTask final : public Task {
 public:
  // friends_step.
  enum Step : TaskStep {
    kOpen = 1, kAccept = 2, kHandIn = 3, kDailyTask = 4, kRewardTabs = 7, kEnd = 5, kParked = 6,
  };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "friends_step", "friends_loop", /*periodMs*/ 1600, /*cycles*/ 9999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kOpen, /*entryUnchecked*/ kEnd,
      /*release*/ kEnd, /*entryLine*/ "]查看申请好友中", /*armsReturnTimer*/ false};

  explicit FriendsTask(RoutineContext& context);

  void friends_open();
  void friends_accept();
  void friends_hand_in();
  void friends_daily_task();
  void friends_reward_tabs();

  // Consecutive calls of step 1 that did not find the friend button; kept
  // across passes and runs.
  std::atomic<int32_t> friends_tick{0};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
