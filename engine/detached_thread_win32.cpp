#include "engine/detached_thread_win32.h"

#include <utility>

#include "engine/worker_pool_win32.h"

namespace lumo {

bool StartDetachedThread(std::function<void()> work) {
  // Made on first use and never freed: workers may wait when the process ends.
  static WorkerPool* const pool = new WorkerPool(kMaxIdleWorkers, kWorkerIdleLifetimeMs);
  return pool->Start(std::move(work));
}

}  // namespace lumo
