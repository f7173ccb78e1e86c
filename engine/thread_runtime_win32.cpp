#include "engine/thread_runtime.h"

#include <windows.h>

#include <utility>

#include "engine/detached_thread_win32.h"
#include "engine/step_meter_win32.h"

namespace lumo {

int64_t ThreadRuntime::NowMs() {
  // The performance counter never wraps (the tick count does after 49 days)
  // and exists on every Windows the assistant runs on.
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<int64_t>(now.QuadPart / frequency * 1000 +
                              now.QuadPart % frequency * 1000 / frequency);
}

void ThreadRuntime::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

void ThreadRuntime::StartThread(std::function<void()> work) {
  // Started and never joined: a step routine or dispatcher ends on its own.
  // Work started by a counted call counts to the same task or timer.
  if (StepMeter* meter = ProcessStepMeter()) {
    const int slot = CurrentStepMeterSlot();
    if (slot >= 0) {
      StartDetachedThread([meter, slot, work = std::move(work)] { meter->Run(slot, work); });
      return;
    }
  }
  StartDetachedThread(std::move(work));
}

LocalTime ThreadRuntime::LocalNow() { return CurrentLocalTime(); }

}  // namespace lumo
