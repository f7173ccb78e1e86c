// Arena: when the city offers a challenge, open the colosseum, drag once on
// its screen and keep pressing the challenge controls until the game reports
// the queue cooling down; a watchdog gives up after twelve calls.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// Calls of the fight step since the last watchdog check, and since the last
// cooldown check; they keep their values across laps and runs.
extern std::atomic<int32_t> arena_fail_tick;
extern std::atomic<int32_t> arena_cooldown_tick;

void arena_find_challenge(RoutineContext& context);  // step 1
void arena_open(RoutineContext& context);            // step 2
void arena_fight(RoutineContext& context);           // step 3

void PlugArena(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
