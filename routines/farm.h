// Farm: open the experience guide, page to the farm entry and go there,
// wait for the field, harvest the plots that are ready (light crystals and
// crops), sow the crop chosen in the console on the free plots and close the
// farm. Entered unchecked it only closes an open farm window.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

// The "农场" check box's click: ticking it shows the level hint in a balloon
// beside the cursor (screen coordinates); unticking shows nothing.
struct BalloonHint {
  std::string text;
  int x = 0, y = 0;
};
bool farm_hint(bool checkedNow, int cursorX, int cursorY, BalloonHint& hint);

class FarmTask final : public Task {
 public:
  // farm_step: the way in through the guide, then the field.
  enum Step : TaskStep {
    kOpenGuide = 11, kGo = 12, kSow = 13, kPlant = 14, kWaitField = 1, kPickPlot = 2,
    kHarvest = 3, kHarvestLast = 5, kClose = 6, kEnd = 7, kParked = 8,
  };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "farm_step", "farm_loop", /*periodMs*/ 1000, /*cycles*/ 999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kOpenGuide, /*entryUnchecked*/ kClose,
      /*release*/ kClose, /*entryLine*/ "]农场运行中", /*armsReturnTimer*/ false};

  explicit FarmTask(RoutineContext& context);

  void farm_open_guide();    // step 11
  void farm_go();            // step 12
  void farm_wait_field();    // step 1
  void farm_pick_plot();     // step 2
  void farm_harvest();       // step 3
  void farm_harvest_last();  // step 5
  void farm_sow();           // step 13
  void farm_plant();         // step 14
  void farm_close();         // step 6

  // Calls of step 1 without the field; cleared when it shows or at the limit.
  std::atomic<int32_t> farm_wait_tick{0};
  // Calls of step 14; cleared only at its limit, so it spans farm visits.
  std::atomic<int32_t> sow_tick{0};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
