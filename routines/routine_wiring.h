// Every game routine plugged into a task engine: the step routines into its
// table and the timer handlers into its timers, for one console's game,
// console, runtime and speaker.
#pragma once

#include "engine/run_control.h"
#include "routines/routine_context.h"

namespace lumo {

// The engine and the context must outlive every run: the routines keep
// references to them.
void PlugRoutines(TaskEngine& engine, RoutineContext& context);

}  // namespace lumo
