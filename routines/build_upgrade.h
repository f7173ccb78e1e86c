// Building upgrade: when the city's building queue waits, open five
// buildings' panels in turn and press each panel's upgrade button.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

class BuildTask final : public Task {
 public:
  // build_step: the queue check, then one step a building; 7 hands over.
  enum Step : TaskStep {
    kCheckQueue = 1, kInteriorHall = 2, kBarracks = 3, kWarehouse = 4, kDwelling = 5,
    kSeminary = 6, kEnd = 7, kParked = 8,
  };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "build_step", "build_loop", /*periodMs*/ 1600, /*cycles*/ 999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kCheckQueue, /*entryUnchecked*/ kEnd,
      /*release*/ kEnd, /*entryLine*/ "]升级城市开始运行", /*armsReturnTimer*/ false};

  explicit BuildTask(RoutineContext& context);

  void build_check_queue();          // step 1: is the building queue waiting?
  void build_upgrade(TaskStep building);  // steps 2-6: one building each

 private:
  RoutineContext& context_;
};

}  // namespace lumo
