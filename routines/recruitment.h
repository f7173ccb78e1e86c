// Recruitment: open the recruitment screen, press its recruit button and
// confirm over three calls, then work through the troop replenishment
// dialog until none is left.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// Calls of the recruit step since it last moved on; not reset at entry.
extern std::atomic<int32_t> recruit_tick;

void recruit_open(RoutineContext& context);       // step 1
void recruit_press(RoutineContext& context);      // step 2
void recruit_replenish(RoutineContext& context);  // step 3

void PlugRecruitment(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
