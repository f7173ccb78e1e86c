// Underground maze sweep: open the experience guide, page to the maze entry
// and go there, answer the maze's questions (give up, reset, use a key),
// open the sweep dialog, enter the floor limit, start the sweep, wait for
// its end and close the game's windows.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

class MazeTask final : public Task {
 public:
  // maze_step; a released chain closes the game's windows.
  enum Step : TaskStep {
    kOpenGuide = 1, kGo = 2, kAnswer = 3, kOpenSweep = 4, kSweepSetup = 5, kWaitFinish = 6,
    kCloseWindows = 8, kEnd = 7, kParked = 9,
  };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "maze_step", "maze_loop", /*periodMs*/ 1600, /*cycles*/ 9999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kOpenGuide, /*entryUnchecked*/ kEnd,
      /*release*/ kCloseWindows, /*entryLine*/ "]地下迷宫运行中", /*armsReturnTimer*/ false};

  explicit MazeTask(RoutineContext& context);

  void maze_open_guide();
  void maze_go();
  void maze_answer();
  void maze_open_sweep();
  void maze_sweep_setup();
  void maze_wait_finish();
  void maze_close_windows();

  // Calls of step 5 in this maze visit; step 1 clears it, so every visit
  // enters the floor limit and starts the sweep.
  std::atomic<int32_t> sweep_setup_tick{0};
  // Calls of step 8; cleared when it ends the task.
  std::atomic<int32_t> maze_close_tick{0};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
