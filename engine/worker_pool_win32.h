// Threads that run one piece of work after another. Creating and ending a
// thread costs about a millisecond under Wine, and the assistant starts one
// for every step call and timer tick (hundreds of thousands a day), so a
// thread whose work is done waits a while for the next start instead of
// ending: a start goes to such an idle worker when there is one, and to a
// new thread when none is idle. Every start thus runs at once, and starts
// that overlap run side by side exactly as with a thread each. Win32 only
// (a critical section and a semaphore per worker): the release runs on XP.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace lumo {

class WorkerPool {
 public:
  // At most `maxIdle` workers wait for work (one that finishes while as
  // many wait ends instead); one that has waited `idleLifetimeMs` without
  // work ends, so a run that has stopped keeps no threads.
  WorkerPool(int maxIdle, unsigned idleLifetimeMs);
  // Workers use their pool until they end, so a pool is never destroyed.
  ~WorkerPool() = delete;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs work on a thread other than the caller's, at once; false (and
  // nothing run) when no worker was idle and no thread could be created.
  bool Start(std::function<void()> work);

  // How many workers wait for work now.
  int IdleCount();

 private:
  struct Worker;
  static DWORD WINAPI RunWorker(void* parameter);
  bool ParkIdle(Worker* worker);
  bool LeaveIdle(Worker* worker);

  const size_t maxIdle_;
  const unsigned idleLifetimeMs_;
  CRITICAL_SECTION lock_;
  std::vector<Worker*> idle_;
};

}  // namespace lumo
