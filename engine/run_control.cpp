#include "engine/run_control.h"

#include <memory>

namespace lumo {

const char* const kNoGameWindowMessage = "请先进入游戏后打开辅助";
const char* const kGameWindowGoneLine = "]游戏窗口已失效，正在重新获取游戏窗口";

const char* const kChainStartLine = "]升级城市运行中";

TaskEngine::TaskEngine(ConsoleAccess& console, RunOptionsSource& options, Runtime& runtime,
                       RunControlServices& services)
    : console_(console), options_(options), runtime_(runtime), services_(services) {}

std::vector<std::string> TaskEngine::SetChain(TaskChain chain) {
  chainProblems_ = CheckTaskChain(chain);
  if (chain.size() > static_cast<size_t>(kChainSlots))
    chainProblems_.push_back("the chain is longer than the step meter counts");
  chain_ = std::move(chain);
  return chainProblems_;
}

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
    running_.store(false, std::memory_order_relaxed);
    console_.ShowRunState(false);
    if (journal_ != nullptr) journal_->Record(JournalKind::kRunStopped);
    if (handlers_.run_stopped) handlers_.run_stopped();
    console_.AppendClockLine("]挂机停止");
    return;
  }

  // A broken chain never runs: its dispatchers would idle or run the wrong
  // steps for the whole run.
  if (!chainProblems_.empty()) {
    std::string text = "任务表有误：";
    for (const std::string& problem : chainProblems_) text += "\n" + problem;
    services_.ShowMessageBox(text);
    return;
  }

  const uint32_t run = run_.fetch_add(1, std::memory_order_relaxed) + 1;
  running_.store(true, std::memory_order_relaxed);
  if (handlers_.run_started) handlers_.run_started();
  console_.SetTimerPeriod(ConsoleTimer::SideDuty, kSideTimerMs);
  console_.SetTimerPeriod(ConsoleTimer::BossClock, kScheduleTimerMs);

  const ChainRow& first = chain_.front()->row();
  const bool firstTicked = options_.TaskTicked(0);
  if (journal_ != nullptr) journal_->Record(JournalKind::kEntered, 0, firstTicked);
  if (firstTicked) {
    chain_.front()->step.store(first.entryChecked, std::memory_order_relaxed);
    StartDispatcher(0, run);
    console_.AppendClockLine(kChainStartLine);
  } else {
    chain_.front()->step.store(first.entryUnchecked, std::memory_order_relaxed);
    StartDispatcher(0, run);
  }

  console_.ShowRunState(true);
  if (options_.LockGameWindow()) services_.EnableGameWindow(false);
  if (!options_.RememberSettings()) return;
  services_.SaveSettings();
  console_.AppendClockLine("]已保存最新配置文件");
}

void TaskEngine::StartDispatcher(int position, uint32_t run) {
  runtime_.StartThread([this, position, run] { StepDispatcher(position, run); });
}

void TaskEngine::StepDispatcher(int position, uint32_t run) {
  Task& task = *chain_[static_cast<size_t>(position)];
  const ChainRow& row = task.row();
  for (int32_t cycle = 0; cycle < row.cycles; ++cycle) {
    runtime_.Sleep(row.periodMs);
    if (!Running() || run_.load(std::memory_order_relaxed) != run) return;
    FollowGameWindow();
    // One reading decides the whole cycle.
    const TaskStep step = task.step.load(std::memory_order_relaxed);
    if (const StepRoutine* routine = task.Routine(step)) {
      const bool started = StartWork(position, *routine);
      if (journal_ != nullptr) {
        if (started) journal_->CountStep(position);
        else journal_->CountSkip(position);
      }
    }
    if (step == row.end) {
      HandOver(position, run);
      return;
    }
    if (step == row.parked) runtime_.StartThread(do_nothing);
  }
}

void TaskEngine::FollowGameWindow() {
  if (!services_.GameWindowGone()) {
    if (journal_ != nullptr && windowLost_.load(std::memory_order_relaxed) &&
        services_.GameWindowKnown() && windowLost_.exchange(false, std::memory_order_relaxed))
      journal_->Record(JournalKind::kWindowFound);
    if (options_.LockGameWindow() && !services_.GameWindowLocked()) services_.EnableGameWindow(false);
    return;
  }
  // A running search (its title shows it) already looks for the new window.
  if (console_.Title() != console_.NormalTitle()) return;
  const int64_t now = runtime_.NowMs();
  int64_t last = lastResearchMs_.load(std::memory_order_relaxed);
  if (last != kNeverSearched && now - last < kGameWindowResearchMs) return;
  // Dispatchers overlap at hand-overs: only the one that records the time
  // starts the search.
  if (!lastResearchMs_.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
  console_.AppendClockLine(kGameWindowGoneLine);
  if (journal_ != nullptr && !windowLost_.exchange(true, std::memory_order_relaxed))
    journal_->Record(JournalKind::kWindowLost);
  services_.StartGameWindowSearch();
}

void TaskEngine::HandOver(int fromPosition, uint32_t run) {
  const int position = (fromPosition + 1) % static_cast<int>(chain_.size());
  Task& task = *chain_[static_cast<size_t>(position)];
  const ChainRow& row = task.row();
  const bool ticked = options_.TaskTicked(position);
  if (journal_ != nullptr) {
    auto thisRun = [this, run] { return Running() && run_.load(std::memory_order_relaxed) == run; };
    // A stop between this dispatcher's last look at the run and the entry
    // may have been journaled first: the entry must not outlive it.
    if (thisRun()) {
      journal_->Record(JournalKind::kEntered, position, ticked);
      if (!thisRun()) journal_->Record(JournalKind::kRunStopped);
    }
  }
  if (ticked) {
    task.step.store(row.entryChecked, std::memory_order_relaxed);
    StartDispatcher(position, run);
    if (row.armsReturnTimer) console_.SetTimerPeriod(ConsoleTimer::ReturnToCity, kReturnTimerMs);
    console_.AppendClockLine(row.entryLine);
  } else {
    task.step.store(row.entryUnchecked, std::memory_order_relaxed);
    StartDispatcher(position, run);
  }
}

bool TaskEngine::StartWork(int slot, const StepRoutine& work) {
  std::atomic<bool>& busy = busy_[slot];
  if (busy.exchange(true, std::memory_order_acquire)) {
    if (meter_ != nullptr) meter_->Skip(slot);
    return false;
  }
  // Frees the slot when the call ends, or when its work is dropped unrun (no
  // thread could be started), so that a slot never stays taken.
  struct SlotRelease {
    explicit SlotRelease(std::atomic<bool>& slotBusy) : busy(slotBusy) {}
    SlotRelease(const SlotRelease&) = delete;
    SlotRelease& operator=(const SlotRelease&) = delete;
    ~SlotRelease() { busy.store(false, std::memory_order_release); }
    std::atomic<bool>& busy;
  };
  auto release = std::make_shared<SlotRelease>(busy);
  // Routines and handlers are filled before the first start and stay put.
  StepMeter* meter = meter_;
  const StepRoutine* routine = &work;
  runtime_.StartThread([meter, slot, routine, release]() mutable {
    if (meter != nullptr) meter->Run(slot, *routine);
    else (*routine)();
    release.reset();
  });
  return true;
}

void TaskEngine::OnTimerTick(ConsoleTimer timer) {
  const StepRoutine* handler = nullptr;
  int slot = 0;
  switch (timer) {
    case ConsoleTimer::SideDuty: handler = &handlers_.side_tick; slot = kSideTickSlot; break;
    case ConsoleTimer::BossClock: handler = &handlers_.check_schedule; slot = kScheduleTickSlot; break;
    case ConsoleTimer::ReturnToCity:
      handler = &handlers_.return_timer_check;
      slot = kReturnTickSlot;
      break;
    case ConsoleTimer::Follow: break;
  }
  if (handler != nullptr && *handler) StartWork(slot, *handler);
}

void TaskEngine::ParkTasks() {
  if (journal_ != nullptr) journal_->Record(JournalKind::kParked);
  for (Task* task : chain_) task->step.store(task->row().parked, std::memory_order_relaxed);
}

void TaskEngine::ReleaseTasks() {
  if (journal_ != nullptr) journal_->Record(JournalKind::kReleased);
  for (Task* task : chain_) task->step.store(task->row().release, std::memory_order_relaxed);
}

}  // namespace lumo
