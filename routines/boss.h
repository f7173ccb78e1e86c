// BOSS schedule and fight: a clock check every 3 s compares the PC clock with
// the three start times on the console; a match starts the BOSS loop, which
// enters the BOSS scene, parks the task chain, buys the chosen encouragement,
// keeps the fight going and releases the chain when the battle is over. On
// the XP console the same check also starts the multiplayer arena.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/log_lines.h"
#include "engine/run_control.h"
#include "routines/routine_context.h"

namespace lumo {

// 1 enter the scene, 2 encourage, 3 fight, 4 finished.
extern std::atomic<int32_t> boss_step;
// Encouragement purchases attempted in the current fight.
extern std::atomic<int32_t> inspire_count;

// The text a fired schedule leaves in its hour and minute edits.
extern const char* const kScheduleDone;  // "完成"

// Whether a schedule (its check box, hour edit and minute edit) is due at
// `now`: the box is checked and both edits' leading numbers equal the clock.
bool ScheduleDue(ConsoleAccess& console, const char* checkBox, const char* hourEdit,
                 const char* minuteEdit, const LocalTime& now);

// Timer 6: shows the clock, starts a BOSS loop per due entry, and on the XP
// console checks the multiplayer arena's schedule.
void check_schedule(RoutineContext& context, TaskEngine& engine);
void boss_loop(RoutineContext& context, TaskEngine& engine);

void boss_enter(RoutineContext& context, TaskEngine& engine);  // step 1
void boss_inspire(RoutineContext& context);                    // step 2
void boss_fight(RoutineContext& context);                      // step 3

void PlugBoss(TaskEngine& engine, RoutineContext& context);

}  // namespace lumo
