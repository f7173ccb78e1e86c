// Field monster hunting: open the field map, centre it on the hero and sweep
// the map view (sideways drags row by row, arrow keys between rows) for
// monster names, and treasure chests when "打宝箱" is chosen; walk up to
// one, attack it and wait out the battle. The hunt has no end of its own:
// the return-to-city timer ends it at the minute "回城时间" chooses, and the
// task closes the game's windows, returns to the city and hands the chain
// back to the building task.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/run_control.h"
#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

// Position in the sideways sweep (0 to 55).
extern std::atomic<int32_t> sweep_tick;
// Position in the up-and-down pattern (0 to 40), and arrow presses made in
// the current row change (0 to 12).
extern std::atomic<int32_t> row_index;
extern std::atomic<int32_t> row_press;
// Approach calls since the last marker or Down press, and those that saw no
// monster name.
extern std::atomic<int32_t> approach_tries;
extern std::atomic<int32_t> approach_miss;
// Attack calls that did not see the monster marker.
extern std::atomic<int32_t> attack_miss;
// Attacks since program start; the console's count label shows it.
extern std::atomic<int32_t> kill_count;
extern std::atomic<int32_t> battle_tick;
extern std::atomic<int32_t> close_tick;

void field_open_map(RoutineContext& context);       // step 1
void field_lock_hero(RoutineContext& context);      // step 2
void field_scan(RoutineContext& context);           // step 5
void field_row(RoutineContext& context);            // step 6
void field_approach(RoutineContext& context);       // step 7
void field_attack(RoutineContext& context);         // step 8
void field_battle(RoutineContext& context);         // step 9
void field_close_windows(RoutineContext& context);  // step 13
void field_return(RoutineContext& context);         // step 14

// Every tick of timer 4: ends the hunt when the current minute is one that
// "回城时间" chooses.
void return_timer_check(RoutineContext& context);

// Whether `minute` (0-59) ends the hunt for the combo's list index
// ("15分钟", "半小时", "1小时"; any other index, as none, only minute 0).
bool ReturnMinute(int comboIndex, int minute);

void PlugFieldHunt(TaskEngine& engine, RoutineContext& context);

}  // namespace lumo
