// Underground maze sweep: open the experience guide, page to the maze entry
// and go there, answer the maze's questions (give up, reset, use a key),
// open the sweep dialog, enter the floor limit, start the sweep, wait for
// its end and close the game's windows.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// Calls of step 5 in this maze visit; step 1 clears it, so every visit
// enters the floor limit and starts the sweep.
extern std::atomic<int32_t> sweep_setup_tick;
// Calls of step 8; cleared when it ends the task.
extern std::atomic<int32_t> maze_close_tick;

void maze_open_guide(RoutineContext& context);     // step 1
void maze_go(RoutineContext& context);             // step 2
void maze_answer(RoutineContext& context);         // step 3
void maze_open_sweep(RoutineContext& context);     // step 4
void maze_sweep_setup(RoutineContext& context);    // step 5
void maze_wait_finish(RoutineContext& context);    // step 6
void maze_close_windows(RoutineContext& context);  // step 8

void PlugMaze(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
