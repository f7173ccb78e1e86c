// A runtime on a simulated clock, for tests and benchmarks: every started
// "thread" runs on a real thread, but only one of them runs at a time, and the
// clock jumps to the next wake-up whenever every started thread is asleep.
// Events due at the same virtual time run in the order they were scheduled,
// so a run repeats exactly, and a simulated day takes seconds.
//
// Work that never sleeps runs on whichever real thread holds the turn, so real
// threads are created only for work that is asleep at the same moment.
//
// The driving thread (a test's own thread, standing for the user-interface
// thread) calls RunFor; nothing else runs outside RunFor. Destroying the
// runtime ends every sleeping thread by unwinding it from its Sleep call.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

#include "engine/runtime.h"

namespace lumo {

class VirtualRuntime : public Runtime {
 public:
  explicit VirtualRuntime(LocalTime start = LocalTime{2026, 1, 1, 8, 0, 0});
  ~VirtualRuntime() override;
  VirtualRuntime(const VirtualRuntime&) = delete;
  VirtualRuntime& operator=(const VirtualRuntime&) = delete;

  int64_t NowMs() override;
  void Sleep(unsigned milliseconds) override;
  void StartThread(std::function<void()> work) override;
  LocalTime LocalNow() override;

  // Runs everything due within the next `milliseconds` of virtual time, then
  // leaves the clock at the end of that span. Only from the driving thread.
  void RunFor(int64_t milliseconds);

  // Started threads that have not returned yet (asleep, running or due).
  int LiveThreads();
  int PeakLiveThreads();
  void ResetPeak();
  int64_t ThreadsStarted();
  // Real threads created so far to carry sleeping work.
  int RealThreads();

 private:
  struct Worker;
  struct Event {
    int64_t time;
    uint64_t order;
    std::function<void()> work;  // a thread to start, or
    Worker* wake;                // a sleeper to resume
  };
  struct Later {
    bool operator()(const Event& a, const Event& b) const {
      return a.time != b.time ? a.time > b.time : a.order > b.order;
    }
  };

  void WorkerMain(Worker* self);
  void ScheduleLoop(std::unique_lock<std::mutex>& lock, Worker* self);
  void HandTurnToIdleWorker(std::unique_lock<std::mutex>& lock);
  void Push(std::unique_lock<std::mutex>& lock, int64_t time, std::function<void()> work,
            Worker* wake);

  std::mutex mutex_;
  std::condition_variable driverWake_;
  bool driverDone_ = true;
  bool shutdown_ = false;
  int64_t now_ = 0;
  int64_t limit_ = 0;
  uint64_t nextOrder_ = 0;
  int live_ = 0;
  int peak_ = 0;
  int64_t started_ = 0;
  LocalTime start_;
  std::priority_queue<Event, std::vector<Event>, Later> events_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<Worker*> idle_;
};

}  // namespace lumo
