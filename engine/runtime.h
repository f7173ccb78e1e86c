// The runtime seam: time, sleeping and new threads. The task engine and the
// routines reach the clock and threads only through it, so the same code runs
// on real threads in the assistant and on a simulated clock in tests.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/log_lines.h"

namespace lumo {

class Runtime {
 public:
  virtual ~Runtime() = default;

  // Milliseconds on a monotonic clock; only differences mean anything.
  virtual int64_t NowMs() = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
  // Runs work at once on a thread of its own that nobody joins (on Windows
  // a pooled thread whose earlier work is done, or a new one).
  virtual void StartThread(std::function<void()> work) = 0;
  // The local wall-clock time, as log lines and clock checks read it.
  virtual LocalTime LocalNow() = 0;
};

}  // namespace lumo
