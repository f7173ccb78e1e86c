// The assistant's runtime: real detached threads and the system clocks.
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
