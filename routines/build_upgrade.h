// Building upgrade: when the city's building queue waits, open five
// buildings' panels in turn and press each panel's upgrade button.
#pragma once

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// Step 1: is the building queue waiting?
void build_check_queue(RoutineContext& context);
// Steps 2-6: one building each.
void build_upgrade(RoutineContext& context, TaskStep step);

void PlugBuildUpgrade(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
