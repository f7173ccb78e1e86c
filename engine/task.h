// A task of the chain: its row (dispatcher period and cycle limit, its end,
// parked, entry and release values, its names and its entry line), its step
// variable and the routine of each step value that has one. Each task unit in
// routines/ is a Task that declares all of this in one place; the engine runs
// every task the same way from what it declares.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

using TaskStep = int32_t;
using StepRoutine = std::function<void()>;

struct ChainRow {
  const char* stepName;     // "build_step", ...
  const char* loopName;     // "build_loop", ...: the dispatcher's name in reports
  unsigned periodMs;        // the dispatcher's wake-up period
  int32_t cycles;           // the dispatcher's cycle limit
  TaskStep end;             // hands over to the next task
  TaskStep parked;          // does nothing while a BOSS or arena fight runs
  TaskStep entryChecked;    // set by the hand-over when the task is ticked
  TaskStep entryUnchecked;  // ... and when it is not
  TaskStep release;         // set when a BOSS or arena fight ends
  const char* entryLine;    // clock line when entered ticked by a hand-over
  bool armsReturnTimer;     // entering it ticked arms the return-to-city timer
};

class Task {
 public:
  explicit Task(const ChainRow& row) : row_(row) {}
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  virtual ~Task() = default;

  const ChainRow& row() const { return row_; }

  // The task's step variable. Step routines may overlap (a dispatcher starts
  // the next call while the previous one still runs), so it and every
  // counter of a task are atomics, written by single assignments.
  std::atomic<int32_t> step{0};

  // The routine of a step value; null when the value has none.
  const StepRoutine* Routine(TaskStep value) const;
  // The values declared as steps with a routine, in the order they were
  // declared.
  std::vector<TaskStep> RoutineSteps() const;
  // Replaces the routine of a declared step (tests play scripted routines
  // through the chain); false for any other value.
  bool ReplaceRoutine(TaskStep value, StepRoutine routine);

 protected:
  // Each task unit declares its steps and their routines in its constructor.
  // A step declared with an empty routine has none yet: its dispatcher idles
  // on it, and MissingRoutines names it.
  void DeclareStep(TaskStep value, StepRoutine routine) {
    routines_.emplace_back(value, std::move(routine));
  }

 private:
  const ChainRow& row_;
  std::vector<std::pair<TaskStep, StepRoutine>> routines_;
};

// The chain in its order; the last task hands over to the first.
using TaskChain = std::vector<Task*>;

// The chain's own consistency: each value has one meaning within its task.
// Returns the problems found, one sentence each; empty when sound.
std::vector<std::string> CheckTaskChain(const TaskChain& chain);

// Every declared step that has no routine, e.g. "tax_step 2".
std::vector<std::string> MissingRoutines(const TaskChain& chain);

// The routine of every parked step: it does nothing.
void do_nothing();

}  // namespace lumo
