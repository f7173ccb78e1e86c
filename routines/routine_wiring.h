// Every game routine plugged into the task engine's table for one console's
// game, console and runtime.
#pragma once

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// The context must outlive every run: the routines keep a reference to it.
void PlugRoutines(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
