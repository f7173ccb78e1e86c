// Bounty hall: open the hall from the city map, accept the missions of the
// six known kinds (purple only when "做紫色" is selected), then mission by
// mission recognise the active one by its keyword, carry it out, hand it in
// and return to the hall, until no known mission is left.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// Counters, each changed only by its own step; kept across passes and runs.
extern std::atomic<int32_t> hall_miss;   // step 1: calls that saw neither title nor label
extern std::atomic<int32_t> pick_tick;   // step 2: calls since the hall opened
extern std::atomic<int32_t> astro_tick;  // step 10: free readings taken
extern std::atomic<int32_t> scan_miss;   // step 19: calls without a known keyword
extern std::atomic<int32_t> smith_tick;  // step 22: calls of the confirmation

void bounty_open_hall(RoutineContext& context);       // step 1
void bounty_accept(RoutineContext& context);          // step 2
void bounty_identify(RoutineContext& context);        // step 19
// Steps 6-9: arrest, amethyst, timber, brass; `mission` is the step plugged.
void bounty_mission(RoutineContext& context, TaskStep mission);
void bounty_astrology(RoutineContext& context);       // step 10
void bounty_synthesis(RoutineContext& context);       // step 11
void bounty_choose_stone(RoutineContext& context);    // step 21
void bounty_confirm_smith(RoutineContext& context);   // step 22
void bounty_hand_in(RoutineContext& context);         // step 5

void PlugBountyHall(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
