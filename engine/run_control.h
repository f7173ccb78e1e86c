// Run control: the start button's handler, the eleven task dispatchers and
// their hand-overs along the chain, the timers that run beside the chain,
// and park and release for the BOSS and multiplayer-arena routines.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/console_access.h"
#include "engine/day_journal.h"
#include "engine/run_options.h"
#include "engine/runtime.h"
#include "engine/step_meter.h"
#include "engine/task.h"

namespace lumo {

extern const char* const kNoGameWindowMessage;  // "请先进入游戏后打开辅助"
// The first task's line when a run starts with it ticked (the hand-over from
// the last task writes the first task's entry line instead).
extern const char* const kChainStartLine;  // "]升级城市运行中"
// Logged when a run finds its game window gone and searches for it again.
extern const char* const kGameWindowGoneLine;  // "]游戏窗口已失效，正在重新获取游戏窗口"

constexpr unsigned kSideTimerMs = 800;
constexpr unsigned kScheduleTimerMs = 3000;
constexpr unsigned kReturnTimerMs = 10000;
// A run searches for a vanished game window at most this often.
constexpr int64_t kGameWindowResearchMs = 10000;

// What run control needs from the rest of the assistant.
class RunControlServices {
 public:
  virtual ~RunControlServices() = default;
  // Starts the game window search in a new thread (it clears the stored
  // game window and finds it again).
  virtual void StartGameWindowSearch() = 0;
  // Whether the stored game window handle is not 0.
  virtual bool GameWindowKnown() = 0;
  // Whether a stored game window handle (not 0) no longer names a window:
  // the browser crashed or the player reloaded the game.
  virtual bool GameWindowGone() = 0;
  // Whether the stored game window, if there is one, is locked (disabled).
  // A window found again after the old one vanished is not.
  virtual bool GameWindowLocked() = 0;
  // The shared message box: OK only, default title, no owner, no time-out.
  virtual void ShowMessageBox(const std::string& text) = 0;
  virtual void EnableGameWindow(bool enable) = 0;
  // Writes every persisted option to the settings file.
  virtual void SaveSettings() = 0;
};

// The work that the run hands to the routines: the handlers that the console
// timers start, one new thread per tick (an empty handler makes the tick do
// nothing), and what the start and the stop of a run do beside the chain.
struct RunHandlers {
  StepRoutine side_tick;           // timer 11
  StepRoutine check_schedule;      // timer 6
  StepRoutine return_timer_check;  // timer 4
  StepRoutine run_started;         // on the user-interface thread, before the timers start
  StepRoutine run_stopped;         // on the user-interface thread, after the timers stop
};

// What the BOSS and multiplayer-arena loops need of the run: its state, and
// parking and releasing the whole chain.
class ChainControl {
 public:
  virtual ~ChainControl() = default;
  virtual bool Running() const = 0;
  // Park every task on its do-nothing step / release every task, in one go.
  virtual void ParkTasks() = 0;
  virtual void ReleaseTasks() = 0;
};

class TaskEngine final : public ChainControl {
 public:
  TaskEngine(ConsoleAccess& console, RunOptionsSource& options, Runtime& runtime,
             RunControlServices& services);

  // The chain the dispatchers run, set before the first start; the tasks
  // must outlive every run. Answers the chain's problems (CheckTaskChain):
  // a chain with any is refused, and the start button then only shows them.
  std::vector<std::string> SetChain(TaskChain chain);
  const TaskChain& chain() const { return chain_; }
  // Filled before the first start; read by every tick, start and stop.
  RunHandlers& handlers() { return handlers_; }

  // The start button's click handler, on the user-interface thread.
  void start_stop();

  // A tick of console timer 4, 6 or 11: starts its handler in a new thread,
  // unless the handler's previous call still runs.
  void OnTimerTick(ConsoleTimer timer);

  void ParkTasks() override;
  void ReleaseTasks() override;

  // Counts every step call and timer tick from now on; null stops counting.
  // Set before the first start.
  void SetStepMeter(StepMeter* meter) { meter_ = meter; }
  // Records entries, hand-overs, stops, step calls, park and release and the
  // game window lost and found from now on; null records nothing. Set before
  // the first start.
  void SetJournal(DayJournal* journal) { journal_ = journal; }

  // The run state, which the start button shows.
  bool Running() const override { return running_.load(std::memory_order_relaxed); }

  // Runs the dispatcher of the task at `position` in the chain on the calling
  // thread until it hands over, sees the run stopped, or uses up its cycles.
  // `run` is the number of the run that started it.
  void StepDispatcher(int position, uint32_t run);

 private:
  void StartDispatcher(int position, uint32_t run);
  void HandOver(int fromPosition, uint32_t run);
  // Starts a step routine or timer handler in a new thread, through the
  // meter when there is one, unless the previous call of the same task or
  // timer still runs: then it starts nothing, counts the skip and answers
  // false. Two calls of one step would drive the game at once (a slow
  // machine, a step longer than its period); a call that ends within its
  // period never meets this.
  bool StartWork(int slot, const StepRoutine& work);
  // Starts the game window search, as the fetch button does, when the stored
  // game window is gone, no search runs and none was started in the last
  // kGameWindowResearchMs; locks a game window found again when "锁屏" is
  // ticked.
  void FollowGameWindow();

  ConsoleAccess& console_;
  RunOptionsSource& options_;
  Runtime& runtime_;
  RunControlServices& services_;
  TaskChain chain_;
  std::vector<std::string> chainProblems_{"no chain"};
  RunHandlers handlers_;
  std::atomic<bool> running_{false};
  StepMeter* meter_ = nullptr;
  // Per step meter slot: whether a call of that task or timer runs now.
  std::atomic<bool> busy_[kStepMeterSlots] = {};
  DayJournal* journal_ = nullptr;
  // Whether the journal has the game window lost and not yet found again.
  std::atomic<bool> windowLost_{false};
  // Counts starts. A dispatcher of an earlier run ends at its next cycle even
  // if the user has started again within that period, so one run never has
  // two chains.
  std::atomic<uint32_t> run_{0};
  // When FollowGameWindow last started a search; every dispatcher cycle may
  // ask, and one of them wins.
  static constexpr int64_t kNeverSearched = INT64_MIN;
  std::atomic<int64_t> lastResearchMs_{kNeverSearched};
};

}  // namespace lumo
