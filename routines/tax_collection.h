// Tax collection: click the green "可征收" on the city screen, press the
// levy button of the panel that opens, and close the panel.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

class TaxTask final : public Task {
 public:
  // tax_step.
  enum Step : TaskStep { kFindLevy = 1, kPressLevy = 2, kClosePanel = 3, kEnd = 5, kParked = 6 };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "tax_step", "tax_loop", /*periodMs*/ 1600, /*cycles*/ 999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kFindLevy, /*entryUnchecked*/ kEnd,
      /*release*/ kEnd, /*entryLine*/ "]征收中", /*armsReturnTimer*/ false};

  explicit TaxTask(RoutineContext& context);

  void tax_find_levy();
  void tax_press_levy();
  void tax_close_panel();

 private:
  RoutineContext& context_;
};

}  // namespace lumo
