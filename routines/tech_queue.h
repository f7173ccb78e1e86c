// Technology queue: when the city's research queue waits, open the research
// screen, upgrade the current queue line's technology once and close the
// panels. Five lines on the console's "科技" page, each upgraded a chosen
// number of times before the task turns to the next line.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

// The text searched in the game for a list index of a line's drop-down; ""
// outside 0-11. Index 0 reads "黄金生产" on the console but "黄金产量" in the game.
std::string TechSearchText(int listIndex);

class TechTask final : public Task {
 public:
  // tech_step: the queue check, then one step a queue line (1 to kTechLines),
  // then closing the research screen.
  enum Step : TaskStep { kCheckQueue = 8, kFirstLine = 1, kCloseStep = 6, kEnd = 9, kParked = 10 };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "tech_step", "tech_loop", /*periodMs*/ 1600, /*cycles*/ 99999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kCheckQueue, /*entryUnchecked*/ kEnd,
      /*release*/ kEnd, /*entryLine*/ "]升级科技中", /*armsReturnTimer*/ false};

  explicit TechTask(RoutineContext& context);

  void tech_check_queue();             // step 8
  void tech_upgrade_line(int line);    // steps 1-5: line 1-5
  void tech_close();                   // step 6

  // Upgrades made on each line since the assistant started; never reset.
  std::atomic<int32_t> tech_count[kTechLines] = {};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
