// The assistant's runtime: real detached threads and the system clocks.
// Windows starts its work on pooled threads through the Win32 API
// (thread_runtime_win32.cpp, detached_thread_win32.h), other systems on a
// new std::thread each (thread_runtime.cpp).
#pragma once

#include "engine/runtime.h"

namespace lumo {

class ThreadRuntime : public Runtime {
 public:
  int64_t NowMs() override;
  void Sleep(unsigned milliseconds) override;
  void StartThread(std::function<void()> work) override;
  LocalTime LocalNow() override;
};

}  // namespace lumo
