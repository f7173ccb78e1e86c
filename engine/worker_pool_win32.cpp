#include "engine/worker_pool_win32.h"

#include <algorithm>
#include <utility>

namespace lumo {

// `work` is written only by the starter that takes the worker off the idle
// list (under the lock, before it releases the wake) or before the thread
// exists, and read by the worker after its wake.
struct WorkerPool::Worker {
  WorkerPool* pool = nullptr;
  HANDLE wake = nullptr;  // a semaphore of at most 1: released once per handed-over start
  std::function<void()> work;
};

WorkerPool::WorkerPool(int maxIdle, unsigned idleLifetimeMs)
    : maxIdle_(maxIdle > 0 ? size_t(maxIdle) : 0), idleLifetimeMs_(idleLifetimeMs) {
  InitializeCriticalSection(&lock_);
  idle_.reserve(maxIdle_);
}

bool WorkerPool::ParkIdle(Worker* worker) {
  EnterCriticalSection(&lock_);
  const bool parked = idle_.size() < maxIdle_;
  if (parked) idle_.push_back(worker);
  LeaveCriticalSection(&lock_);
  return parked;
}

// False when a starter took the worker first and has handed it work.
bool WorkerPool::LeaveIdle(Worker* worker) {
  EnterCriticalSection(&lock_);
  auto it = std::find(idle_.begin(), idle_.end(), worker);
  const bool found = it != idle_.end();
  if (found) idle_.erase(it);
  LeaveCriticalSection(&lock_);
  return found;
}

DWORD WINAPI WorkerPool::RunWorker(void* parameter) {
  Worker* worker = static_cast<Worker*>(parameter);
  WorkerPool& pool = *worker->pool;
  for (;;) {
    worker->work();
    worker->work = nullptr;  // the work's captures go now, not at the next start
    if (!pool.ParkIdle(worker)) break;
    if (WaitForSingleObject(worker->wake, pool.idleLifetimeMs_) != WAIT_OBJECT_0) {
      if (pool.LeaveIdle(worker)) break;
      // A start took this worker just as its wait ran out: its wake comes.
      WaitForSingleObject(worker->wake, INFINITE);
    }
  }
  CloseHandle(worker->wake);
  delete worker;
  return 0;
}

bool WorkerPool::Start(std::function<void()> work) {
  EnterCriticalSection(&lock_);
  Worker* idle = nullptr;
  if (!idle_.empty()) {
    // The one parked last: its stack is the warmest.
    idle = idle_.back();
    idle_.pop_back();
    idle->work = std::move(work);
  }
  LeaveCriticalSection(&lock_);
  if (idle != nullptr) {
    ReleaseSemaphore(idle->wake, 1, nullptr);
    return true;
  }

  auto* worker = new Worker;
  worker->pool = this;
  worker->wake = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  if (worker->wake == nullptr) {
    delete worker;
    return false;
  }
  worker->work = std::move(work);
  HANDLE thread = CreateThread(nullptr, 0, RunWorker, worker, 0, nullptr);
  if (thread == nullptr) {
    CloseHandle(worker->wake);
    delete worker;
    return false;
  }
  CloseHandle(thread);
  return true;
}

int WorkerPool::IdleCount() {
  EnterCriticalSection(&lock_);
  const int count = int(idle_.size());
  LeaveCriticalSection(&lock_);
  return count;
}

}  // namespace lumo
