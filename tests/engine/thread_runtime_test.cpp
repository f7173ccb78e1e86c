#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/thread_runtime.h"

namespace lumo {
namespace {

TEST(ThreadRuntime, StartedWorkRunsOnAnotherThreadThatNobodyJoins) {
  ThreadRuntime runtime;
  std::mutex m;
  std::condition_variable done;
  std::thread::id ranOn;
  bool finished = false;
  const int64_t before = runtime.NowMs();
  runtime.StartThread([&] {
    runtime.Sleep(20);
    std::lock_guard<std::mutex> lock(m);
    ranOn = std::this_thread::get_id();
    finished = true;
    done.notify_one();
  });
  std::unique_lock<std::mutex> lock(m);
  done.wait(lock, [&] { return finished; });
  EXPECT_NE(ranOn, std::this_thread::get_id());
  // The clock is monotonic and the sleep really waited.
  EXPECT_GE(runtime.NowMs() - before, 20);
  const LocalTime t = runtime.LocalNow();
  EXPECT_GE(t.year, 2024);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.hour >= 0 && t.hour < 24);
}

}  // namespace
}  // namespace lumo
