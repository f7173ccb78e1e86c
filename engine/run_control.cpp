#include "engine/run_control.h"

namespace lumo {

const char* const kStartButton = "按钮1";
const char* const kRunStopped = "开始";
const char* const kRunRunning = "停止";
const char* const kLockCheckBox = "选择框30";
const char* const kRememberCheckBox = "选择框21";
const char* const kNoGameWindowMessage = "请先进入游戏后打开辅助";
const char* const kGameWindowGoneLine = "]游戏窗口已失效，正在重新获取游戏窗口";

TaskEngine::TaskEngine(ConsoleAccess& console, Runtime& runtime, RunControlServices& services)
    : console_(console), runtime_(runtime), services_(services) {}

bool TaskEngine::Running() { return console_.Text(kStartButton) != kRunStopped; }

void TaskEngine::start_stop() {
  if (console_.Title() == console_.NormalTitle()) services_.StartGameWindowSearch();

  const bool running = Running();
  // Stopping needs no game window: the search this very click may have
  // started clears the stored handle, and a run must always be stoppable.
  if (!running && !services_.GameWindowKnown()) {
    services_.ShowMessageBox(kNoGameWindowMessage);
    return;
  }

  if (running) {
    console_.SetTimerPeriod(ConsoleTimer::BossClock, 0);
    console_.SetTimerPeriod(ConsoleTimer::SideDuty, 0);
    console_.SetTimerPeriod(ConsoleTimer::ReturnToCity, 0);
    services_.EnableGameWindow(true);
    console_.SetText(kStartButton, kRunStopped);
    console_.AppendClockLine("]挂机停止");
    return;
  }

  const uint32_t run = run_.fetch_add(1, std::memory_order_relaxed) + 1;
  side_step.store(1, std::memory_order_relaxed);
  console_.SetTimerPeriod(ConsoleTimer::SideDuty, kSideTimerMs);
  console_.SetTimerPeriod(ConsoleTimer::BossClock, kScheduleTimerMs);

  const TaskRow& first = TaskChain()[0];
  if (console_.IsChecked(first.checkBox)) {
    first.step->store(first.entryChecked, std::memory_order_relaxed);
    StartDispatcher(0, run);
    console_.AppendClockLine(kBuildStartLine);
  } else {
    first.step->store(first.entryUnchecked, std::memory_order_relaxed);
    StartDispatcher(0, run);
  }

  console_.SetText(kStartButton, kRunRunning);
  if (console_.IsChecked(kLockCheckBox)) services_.EnableGameWindow(false);
  if (!console_.IsChecked(kRememberCheckBox)) return;
  services_.SaveSettings();
  console_.AppendClockLine("]已保存最新配置文件");
}

void TaskEngine::StartDispatcher(int task, uint32_t run) {
  runtime_.StartThread([this, task, run] { StepDispatcher(task, run); });
}

void TaskEngine::StepDispatcher(int task, uint32_t run) {
  const TaskRow& row = TaskChain()[static_cast<size_t>(task)];
  for (int32_t cycle = 0; cycle < row.cycles; ++cycle) {
    runtime_.Sleep(row.periodMs);
    if (!Running() || run_.load(std::memory_order_relaxed) != run) return;
    FollowGameWindow();
    // One reading decides the whole cycle.
    const TaskStep step = row.step->load(std::memory_order_relaxed);
    if (const StepRoutine* routine = routines_.Find(task, step)) StartWork(task, *routine);
    if (step == row.end) {
      HandOver(task, run);
      return;
    }
    if (step == row.parked) runtime_.StartThread(do_nothing);
  }
}

void TaskEngine::FollowGameWindow() {
  if (!services_.GameWindowGone()) return;
  // A running search (its title shows it) already looks for the new window.
  if (console_.Title() != console_.NormalTitle()) return;
  const int64_t now = runtime_.NowMs();
  int64_t last = lastResearchMs_.load(std::memory_order_relaxed);
  if (last != kNeverSearched && now - last < kGameWindowResearchMs) return;
  // Dispatchers overlap at hand-overs: only the one that records the time
  // starts the search.
  if (!lastResearchMs_.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
  console_.AppendClockLine(kGameWindowGoneLine);
  services_.StartGameWindowSearch();
}

void TaskEngine::HandOver(int fromTask, uint32_t run) {
  const int task = (fromTask + 1) % kTaskCount;
  const TaskRow& row = TaskChain()[static_cast<size_t>(task)];
  if (console_.IsChecked(row.checkBox)) {
    row.step->store(row.entryChecked, std::memory_order_relaxed);
    StartDispatcher(task, run);
    if (task == kTaskCount - 1) console_.SetTimerPeriod(ConsoleTimer::ReturnToCity, kReturnTimerMs);
    console_.AppendClockLine(row.entryLine);
  } else {
    row.step->store(row.entryUnchecked, std::memory_order_relaxed);
    StartDispatcher(task, run);
  }
}

void TaskEngine::StartWork(int slot, const StepRoutine& work) {
  if (meter_ == nullptr) {
    runtime_.StartThread(work);
    return;
  }
  // Routines and handlers are filled before the first start and stay put.
  StepMeter* meter = meter_;
  const StepRoutine* routine = &work;
  runtime_.StartThread([meter, slot, routine] { meter->Run(slot, *routine); });
}

void TaskEngine::OnTimerTick(ConsoleTimer timer) {
  const StepRoutine* handler = nullptr;
  int slot = 0;
  switch (timer) {
    case ConsoleTimer::SideDuty: handler = &timers_.side_tick; slot = kSideTickSlot; break;
    case ConsoleTimer::BossClock: handler = &timers_.check_schedule; slot = kScheduleTickSlot; break;
    case ConsoleTimer::ReturnToCity:
      handler = &timers_.return_timer_check;
      slot = kReturnTickSlot;
      break;
    case ConsoleTimer::Follow: break;
  }
  if (handler != nullptr && *handler) StartWork(slot, *handler);
}

void TaskEngine::ParkTasks() {
  for (const TaskRow& row : TaskChain()) row.step->store(row.parked, std::memory_order_relaxed);
}

void TaskEngine::ReleaseTasks() {
  for (const TaskRow& row : TaskChain()) row.step->store(row.release, std::memory_order_relaxed);
}

}  // namespace lumo
