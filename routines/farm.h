// Farm: open the experience guide, page to the farm entry and go there,
// wait for the field, harvest the plots that are ready (light crystals and
// crops), sow the crop chosen in the console on the free plots and close the
// farm. Entered unchecked it only closes an open farm window.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

extern const char* const kFarmCheckBox;  // "选择框7" "农场"
extern const char* const kCropCombo;     // "组合框8"

// Calls of step 1 without the field; cleared when it shows or at the limit.
extern std::atomic<int32_t> farm_wait_tick;
// Calls of step 14; cleared only at its limit, so it spans farm visits.
extern std::atomic<int32_t> sow_tick;

void farm_open_guide(RoutineContext& context);    // step 11
void farm_go(RoutineContext& context);            // step 12
void farm_wait_field(RoutineContext& context);    // step 1
void farm_pick_plot(RoutineContext& context);     // step 2
void farm_harvest(RoutineContext& context);       // step 3
void farm_harvest_last(RoutineContext& context);  // step 5
void farm_sow(RoutineContext& context);           // step 13
void farm_plant(RoutineContext& context);         // step 14
void farm_close(RoutineContext& context);         // step 6

void PlugFarm(RoutineTable& table, RoutineContext& context);

// The "农场" check box's click: ticking it shows the level hint in a balloon
// beside the cursor (screen coordinates); unticking shows nothing.
struct BalloonHint {
  std::string text;
  int x = 0, y = 0;
};
bool farm_hint(bool checkedNow, int cursorX, int cursorY, BalloonHint& hint);

}  // namespace lumo
