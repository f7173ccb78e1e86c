// Friend requests and daily tasks: accept every pending friend request,
// hand in the tasks that show the green "交", press the daily-task button
// and click the beige reward tabs until none is left.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// Consecutive calls of step 1 that did not find the friend button; kept
// across passes and runs.
extern std::atomic<int32_t> friends_tick;

void friends_open(RoutineContext& context);         // step 1
void friends_accept(RoutineContext& context);       // step 2
void friends_hand_in(RoutineContext& context);      // step 3
void friends_daily_task(RoutineContext& context);   // step 4
void friends_reward_tabs(RoutineContext& context);  // step 7

void PlugFriendsDaily(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
