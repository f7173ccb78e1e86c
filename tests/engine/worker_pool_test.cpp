// The pool behind the assistant's threads: every start runs at once on a
// thread other than the caller's, overlapping starts run side by side, a
// finished worker takes the next start, and idle workers are capped and end
// after their lifetime. Waits are for events, with generous deadlines.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "engine/worker_pool_win32.h"

namespace lumo {
namespace {

constexpr DWORD kDeadlineMs = 10000;

// Work that records its thread, says it has begun and waits for a release.
class Gate {
 public:
  Gate() : release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    InitializeCriticalSection(&lock_);
  }
  ~Gate() {
    for (HANDLE thread : threads_) CloseHandle(thread);
    CloseHandle(release_);
    DeleteCriticalSection(&lock_);
  }

  std::function<void()> Work() {
    return [this] {
      HANDLE self = nullptr;
      DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                      SYNCHRONIZE, FALSE, 0);
      EnterCriticalSection(&lock_);
      ids_.push_back(GetCurrentThreadId());
      threads_.push_back(self);
      LeaveCriticalSection(&lock_);
      WaitForSingleObject(release_, kDeadlineMs);
      InterlockedIncrement(&finished_);
    };
  }
  void Release() { SetEvent(release_); }
  void Close() { ResetEvent(release_); }

  size_t Begun() {
    EnterCriticalSection(&lock_);
    const size_t n = ids_.size();
    LeaveCriticalSection(&lock_);
    return n;
  }
  long Finished() { return InterlockedCompareExchange(&finished_, 0, 0); }
  std::vector<DWORD> Ids() {
    EnterCriticalSection(&lock_);
    std::vector<DWORD> ids = ids_;
    LeaveCriticalSection(&lock_);
    return ids;
  }
  // Threads of the work begun so far that have ended.
  size_t Ended() {
    EnterCriticalSection(&lock_);
    size_t n = 0;
    for (HANDLE thread : threads_) n += WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    LeaveCriticalSection(&lock_);
    return n;
  }

 private:
  HANDLE release_;
  CRITICAL_SECTION lock_;
  std::vector<DWORD> ids_;
  std::vector<HANDLE> threads_;
  volatile LONG finished_ = 0;
};

bool WaitFor(const std::function<bool()>& condition) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > kDeadlineMs) return false;
    Sleep(5);
  }
  return true;
}

TEST(WorkerPool, OverlappingStartsRunSideBySideAndFinishedWorkersTakeTheNextStarts) {
  WorkerPool* pool = new WorkerPool(2, 60000);  // never freed, like the assistant's
  Gate first;
  // More starts than idle workers may be kept: each runs at once on a new
  // thread, all at the same time.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pool->Start(first.Work()));
  ASSERT_TRUE(WaitFor([&] { return first.Begun() == 5; })) << first.Begun() << " of 5 began";
  std::vector<DWORD> ids = first.Ids();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "two starts shared a thread";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), GetCurrentThreadId()), 0);
  EXPECT_EQ(pool->IdleCount(), 0);

  first.Release();
  ASSERT_TRUE(WaitFor([&] { return first.Finished() == 5; }));
  // Two wait for work; the other three end.
  ASSERT_TRUE(WaitFor([&] { return pool->IdleCount() == 2 && first.Ended() == 3; }))
      << pool->IdleCount() << " idle, " << first.Ended() << " ended";

  // The next two starts go to the waiting workers, the third to a new thread.
  Gate second;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool->Start(second.Work()));
  ASSERT_TRUE(WaitFor([&] { return second.Begun() == 3; }));
  size_t reused = 0;
  for (DWORD id : second.Ids()) reused += std::binary_search(ids.begin(), ids.end(), id);
  EXPECT_EQ(reused, 2u);
  EXPECT_EQ(first.Ended(), 3u) << "a worker that took a start has ended";
  second.Release();
  ASSERT_TRUE(WaitFor([&] { return second.Finished() == 3 && pool->IdleCount() == 2; }));
}

TEST(WorkerPool, IdleWorkersEndAfterTheirLifetimeAndStartsStillRun) {
  WorkerPool* pool = new WorkerPool(4, 200);
  Gate gate;
  gate.Release();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool->Start(gate.Work()));
  ASSERT_TRUE(WaitFor([&] { return gate.Finished() == 3; }));
  // Nothing more to do: every worker ends on its own.
  ASSERT_TRUE(WaitFor([&] { return gate.Ended() == 3; })) << gate.Ended() << " of 3 ended";
  EXPECT_EQ(pool->IdleCount(), 0);
  ASSERT_TRUE(pool->Start(gate.Work()));
  ASSERT_TRUE(WaitFor([&] { return gate.Finished() == 4; }));
}

}  // namespace
}  // namespace lumo
