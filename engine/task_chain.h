// The task chain as data: one row per task with its step variable, its
// dispatcher's period and cycle limit, the step values that have a routine,
// and its end, parked, entry and release values. The dispatchers, the
// hand-overs, park and release all read this one table; the routines of each
// task plug into a RoutineTable.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumo {

// Step variables: process-wide, written by single assignments from any thread.
extern std::atomic<int32_t> build_step;
extern std::atomic<int32_t> tax_step;
extern std::atomic<int32_t> tech_step;
extern std::atomic<int32_t> arena_step;
extern std::atomic<int32_t> recruit_step;
extern std::atomic<int32_t> friends_step;
extern std::atomic<int32_t> bounty_step;
extern std::atomic<int32_t> farm_step;
extern std::atomic<int32_t> maze_step;
extern std::atomic<int32_t> gold_step;
extern std::atomic<int32_t> field_step;
// The stage of the side cycle; 1 is its first stage.
extern std::atomic<int32_t> side_step;

using TaskStep = int32_t;

struct TaskRow {
  int number;                 // 1 to 11, the position in the chain
  const char* checkBox;       // control name of the check box that enables it
  const char* caption;        // that check box's caption
  std::atomic<int32_t>* step; // the step variable
  const char* stepName;       // "build_step", ...
  const char* loopName;       // "build_loop", ...
  unsigned periodMs;
  int32_t cycles;             // the dispatcher's cycle limit
  std::vector<TaskStep> routineSteps;  // entry value first, then the others
  TaskStep end;
  TaskStep parked;
  TaskStep entryChecked;
  TaskStep entryUnchecked;
  TaskStep release;           // what release assigns after a BOSS or arena fight
  const char* entryLine;      // clock line when entered checked by a hand-over
};

constexpr int kTaskCount = 11;

// Each task's index in the chain (its row number less one), for the routines
// and tests that name a task rather than count to it.
enum TaskIndex : int {
  kBuildTask,
  kTaxTask,
  kTechTask,
  kArenaTask,
  kRecruitTask,
  kFriendsTask,
  kBountyTask,
  kFarmTask,
  kMazeTask,
  kGoldTask,
  kFieldTask,
};
static_assert(kFieldTask + 1 == kTaskCount, "one index a task");
using TaskChainTable = std::array<TaskRow, kTaskCount>;

const TaskChainTable& TaskChain();

// The building task's line when a run starts with it (the hand-over from the
// last task writes its row's entryLine instead).
extern const char* const kBuildStartLine;

bool HasRoutineStep(const TaskRow& row, TaskStep step);

// A table's own consistency: each value has one meaning within its row.
// Returns the problems found, one sentence each; empty when sound.
std::vector<std::string> CheckTaskChain(const TaskChainTable& chain);

using StepRoutine = std::function<void()>;

// Which routine runs for which step value of which task (index 0 to 10).
// Filled before a run starts, read by the dispatchers while it runs.
class RoutineTable {
 public:
  // False (and nothing stored) when the task has no such routine step.
  bool Set(int task, TaskStep step, StepRoutine routine);
  // Null when the value has no routine (yet).
  const StepRoutine* Find(int task, TaskStep step) const;

  struct Missing {
    int task;
    TaskStep step;
  };
  // Every routine step of the chain that nothing has plugged in.
  std::vector<Missing> MissingRoutines() const;
  // The same as text, e.g. "tax_step 2", for a start-up check to show.
  std::vector<std::string> MissingRoutineNames() const;

 private:
  std::array<std::vector<std::pair<TaskStep, StepRoutine>>, kTaskCount> routines_;
};

// The routine of every parked step: it does nothing.
void do_nothing();

}  // namespace lumo
