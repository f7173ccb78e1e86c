// The side cycle beside the task chain, one stage per tick of timer 11:
// press the ticked skill keys; press the arrow keys when the light-yellow
// "级" shows; the arrow check again, click away the idle prompt, and call
// the player with a log line and a beep while the game shows its captcha.
#pragma once

#include "engine/run_control.h"
#include "routines/routine_context.h"

namespace lumo {

// Timer 11: starts the current stage (side_step 1, 2 or 3) in a new thread.
void side_tick(RoutineContext& context);

void press_skills(RoutineContext& context);   // stage 1
void arrow_check(RoutineContext& context);    // stage 2
void watch_prompts(RoutineContext& context);  // stage 3

void PlugSideCycle(TaskEngine& engine, RoutineContext& context);

}  // namespace lumo
