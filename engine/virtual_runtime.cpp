#include "engine/virtual_runtime.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace lumo {

namespace {

// Unwinds a sleeping thread when the runtime is destroyed.
struct RuntimeShutdown {};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, LocalTime& t) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
}

}  // namespace

struct VirtualRuntime::Worker {
  enum class Order { Wait, Schedule, Resume, Exit };
  std::condition_variable wake;
  Order order = Order::Wait;
  bool asleep = false;
  bool finished = false;
  std::thread thread;
};

namespace {
thread_local void* currentWorker = nullptr;
}

VirtualRuntime::VirtualRuntime(LocalTime start) : start_(start) {}

VirtualRuntime::~VirtualRuntime() {
  std::unique_lock<std::mutex> lock(mutex_);
  shutdown_ = true;
  // Unwind the sleepers one at a time, so that even their unwinding never
  // overlaps.
  for (auto& w : workers_) {
    if (!w->asleep) continue;
    w->order = Worker::Order::Exit;
    w->wake.notify_one();
    Worker* raw = w.get();
    driverWake_.wait(lock, [raw] { return raw->finished; });
  }
  for (auto& w : workers_) {
    if (w->finished) continue;
    w->order = Worker::Order::Exit;
    w->wake.notify_one();
  }
  lock.unlock();
  for (auto& w : workers_) w->thread.join();
}

int64_t VirtualRuntime::NowMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

LocalTime VirtualRuntime::LocalNow() {
  int64_t now = NowMs();
  int64_t startSeconds = DaysFromCivil(start_.year, start_.month, start_.day) * 86400 +
                         start_.hour * 3600 + start_.minute * 60 + start_.second;
  int64_t seconds = startSeconds + now / 1000;
  int64_t days = seconds / 86400;
  int64_t inDay = seconds % 86400;
  LocalTime t;
  CivilFromDays(days, t);
  t.hour = static_cast<int>(inDay / 3600);
  t.minute = static_cast<int>(inDay / 60 % 60);
  t.second = static_cast<int>(inDay % 60);
  return t;
}

void VirtualRuntime::Push(std::unique_lock<std::mutex>&, int64_t time, std::function<void()> work,
                          Worker* wake) {
  events_.push(Event{time, nextOrder_++, std::move(work), wake});
}

void VirtualRuntime::StartThread(std::function<void()> work) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (shutdown_) return;
  ++live_;
  ++started_;
  peak_ = std::max(peak_, live_);
  Push(lock, now_, std::move(work), nullptr);
}

void VirtualRuntime::Sleep(unsigned milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  Worker* self = static_cast<Worker*>(currentWorker);
  if (shutdown_ || self == nullptr) {
    // Only started threads sleep; the driving thread has nothing to wait for.
    if (shutdown_) throw RuntimeShutdown{};
    return;
  }
  Push(lock, now_ + milliseconds, nullptr, self);
  self->asleep = true;
  HandTurnToIdleWorker(lock);
  self->wake.wait(lock, [self] {
    return self->order == Worker::Order::Resume || self->order == Worker::Order::Exit;
  });
  self->asleep = false;
  if (self->order == Worker::Order::Exit) throw RuntimeShutdown{};
  self->order = Worker::Order::Wait;
}

void VirtualRuntime::HandTurnToIdleWorker(std::unique_lock<std::mutex>&) {
  Worker* next = nullptr;
  if (!idle_.empty()) {
    next = idle_.back();
    idle_.pop_back();
  } else {
    workers_.push_back(std::make_unique<Worker>());
    next = workers_.back().get();
    next->thread = std::thread(&VirtualRuntime::WorkerMain, this, next);
  }
  next->order = Worker::Order::Schedule;
  next->wake.notify_one();
}

void VirtualRuntime::WorkerMain(Worker* self) {
  currentWorker = self;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    self->wake.wait(lock, [self] { return self->order != Worker::Order::Wait; });
    if (self->order == Worker::Order::Exit) break;
    self->order = Worker::Order::Wait;
    ScheduleLoop(lock, self);
    if (shutdown_) break;
  }
  self->finished = true;
  driverWake_.notify_all();
}

void VirtualRuntime::ScheduleLoop(std::unique_lock<std::mutex>& lock, Worker* self) {
  for (;;) {
    if (shutdown_) return;
    if (events_.empty() || events_.top().time > limit_) {
      now_ = std::max(now_, limit_);
      idle_.push_back(self);
      driverDone_ = true;
      driverWake_.notify_all();
      return;
    }
    // The heap's top is popped right away, so its work may be moved out.
    Event e = std::move(const_cast<Event&>(events_.top()));
    events_.pop();
    now_ = std::max(now_, e.time);
    if (e.wake != nullptr) {
      e.wake->order = Worker::Order::Resume;
      e.wake->wake.notify_one();
      idle_.push_back(self);
      return;
    }
    lock.unlock();
    try {
      e.work();
    } catch (const RuntimeShutdown&) {
    }
    e.work = nullptr;
    lock.lock();
    --live_;
  }
}

void VirtualRuntime::RunFor(int64_t milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (shutdown_) return;
  limit_ = now_ + milliseconds;
  driverDone_ = false;
  HandTurnToIdleWorker(lock);
  driverWake_.wait(lock, [this] { return driverDone_; });
}

int VirtualRuntime::LiveThreads() {
  std::lock_guard<std::mutex> lock(mutex_);
  return live_;
}

int VirtualRuntime::PeakLiveThreads() {
  std::lock_guard<std::mutex> lock(mutex_);
  return peak_;
}

void VirtualRuntime::ResetPeak() {
  std::lock_guard<std::mutex> lock(mutex_);
  peak_ = live_;
}

int64_t VirtualRuntime::ThreadsStarted() {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

int VirtualRuntime::RealThreads() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(workers_.size());
}

}  // namespace lumo
