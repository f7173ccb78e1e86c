// Run control: the start button's handler, the eleven task dispatchers and
// their hand-overs along the chain, the timers that run beside the chain,
// and park and release for the BOSS and multiplayer-arena routines.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/console_access.h"
#include "engine/runtime.h"
#include "engine/step_meter.h"
#include "engine/task_chain.h"

namespace lumo {

// The start button; its caption is the run state.
extern const char* const kStartButton;     // "按钮1"
extern const char* const kRunStopped;      // "开始"
extern const char* const kRunRunning;      // "停止"
extern const char* const kLockCheckBox;    // "选择框30" "锁屏"
extern const char* const kRememberCheckBox;  // "选择框21" "是否记忆配置"
extern const char* const kNoGameWindowMessage;  // "请先进入游戏后打开辅助"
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
  // The shared message box: OK only, default title, no owner, no time-out.
  virtual void ShowMessageBox(const std::string& text) = 0;
  virtual void EnableGameWindow(bool enable) = 0;
  // Writes every persisted option to the settings file.
  virtual void SaveSettings() = 0;
};

// The handlers that the console timers start, one new thread per tick; an
// empty handler makes the tick do nothing.
struct TimerHandlers {
  StepRoutine side_tick;           // timer 11
  StepRoutine check_schedule;      // timer 6
  StepRoutine return_timer_check;  // timer 4
};

class TaskEngine {
 public:
  TaskEngine(ConsoleAccess& console, Runtime& runtime, RunControlServices& services);

  // Filled before the first start; read by every dispatcher.
  RoutineTable& routines() { return routines_; }
  TimerHandlers& timers() { return timers_; }

  // The start button's click handler, on the user-interface thread.
  void start_stop();

  // A tick of console timer 4, 6 or 11: starts its handler in a new thread.
  void OnTimerTick(ConsoleTimer timer);

  // Park every task on its do-nothing step / release every task, in one go.
  void ParkTasks();
  void ReleaseTasks();

  // Counts every step call and timer tick from now on; null stops counting.
  // Set before the first start.
  void SetStepMeter(StepMeter* meter) { meter_ = meter; }

  // The run state as the start button's caption shows it.
  bool Running();

  // Runs one task's dispatcher (index 0 to 10) on the calling thread until it
  // hands over, sees the run stopped, or uses up its cycles. `run` is the
  // number of the run that started it.
  void StepDispatcher(int task, uint32_t run);

 private:
  void StartDispatcher(int task, uint32_t run);
  void HandOver(int fromTask, uint32_t run);
  // Starts a step routine or timer handler in a new thread, through the
  // meter when there is one.
  void StartWork(int slot, const StepRoutine& work);
  // Starts the game window search, as the fetch button does, when the stored
  // game window is gone, no search runs and none was started in the last
  // kGameWindowResearchMs.
  void FollowGameWindow();

  ConsoleAccess& console_;
  Runtime& runtime_;
  RunControlServices& services_;
  RoutineTable routines_;
  TimerHandlers timers_;
  StepMeter* meter_ = nullptr;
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
