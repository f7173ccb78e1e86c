// Tax collection: click the green "可征收" on the city screen, press the
// levy button of the panel that opens, and close the panel.
#pragma once

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

void tax_find_levy(RoutineContext& context);     // step 1
void tax_press_levy(RoutineContext& context);    // step 2
void tax_close_panel(RoutineContext& context);   // step 3

void PlugTaxCollection(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
