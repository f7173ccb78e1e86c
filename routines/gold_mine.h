// Field gold mine: open the field map, centre it on the hero, and pull the
// map view around a square (six drags down, right, up, left, again and
// again) until a gold mine's name shows; attack a mine that offers it, and
// when a mine is full (or a panel's close button shows) close the game's
// windows and return to the city.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/run_control.h"
#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// The four legs of the square, in the order the scan walks them.
enum GoldLeg { kLegDown = 0, kLegRight = 1, kLegUp = 2, kLegLeft = 3, kGoldLegs = 4 };

// Drags made in each leg since it last began or found a mine.
extern std::atomic<int32_t> leg_tick[kGoldLegs];
// Calls of the mine check that lost sight of the mine's name.
extern std::atomic<int32_t> mine_miss;
// Calls of the closing step.
extern std::atomic<int32_t> gold_close_tick;

void gold_open_map(RoutineContext& context);             // step 1
void gold_lock_hero(RoutineContext& context);            // step 2
void gold_scan(RoutineContext& context, TaskStep step);  // steps 3-6: down, right, up, left
void gold_check_mine(RoutineContext& context);           // step 7
void gold_attack(RoutineContext& context);               // step 8
void gold_close_windows(RoutineContext& context);        // step 9
void gold_return(RoutineContext& context);               // step 10

// Where a leg's drag starts and ends in a game window of width w, height h.
struct MapDrag {
  MatchPoint from, to;
};
MapDrag GoldLegDrag(int leg, int32_t w, int32_t h);

void PlugGoldMine(TaskEngine& engine, RoutineContext& context);

}  // namespace lumo
