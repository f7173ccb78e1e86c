// The side cycle beside the task chain, one stage per tick of timer 11:
// press the ticked skill keys; press the arrow keys when the light-yellow
// "级" shows; the arrow check again, click away the idle prompt, and call
// the player with a log line and a beep while the game shows its captcha.
#pragma once

#include <atomic>
#include <cstdint>

#include "routines/routine_context.h"

namespace lumo {

class SideCycle {
 public:
  // side_step: the stages in turn; a run starts at the first.
  enum Step : int32_t { kPressSkills = 1, kArrowCheck = 2, kWatchPrompts = 3 };

  explicit SideCycle(RoutineContext& context) : context_(context) {}

  // Timer 11: starts the current stage in a new thread.
  void side_tick();
  void press_skills();   // stage 1
  void arrow_check();    // stage 2
  void watch_prompts();  // stage 3

  // A run starts at the first stage.
  void RunStarted() { side_step = kPressSkills; }
  // A stopped run lowers a raised captcha alarm: nobody watches the captcha
  // any more.
  void RunStopped();

  std::atomic<int32_t> side_step{0};

 private:
  void level_arrows(const SideOptions& options, StepCall& call);
  RoutineContext& context_;
};

}  // namespace lumo
