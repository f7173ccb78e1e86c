#include "engine/thread_runtime.h"

#include <chrono>
#include <thread>
#include <utility>

namespace lumo {

int64_t ThreadRuntime::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ThreadRuntime::Sleep(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ThreadRuntime::StartThread(std::function<void()> work) {
  // Started and never joined: a step routine or dispatcher ends on its own.
  std::thread(std::move(work)).detach();
}

LocalTime ThreadRuntime::LocalNow() { return CurrentLocalTime(); }

}  // namespace lumo
