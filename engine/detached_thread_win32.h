// Starting work that nobody joins on a thread of its own, through the Win32
// API. The assistant starts its threads this way rather than with
// std::thread, so that the release needs no POSIX-threads runtime, whose
// import of GetTickCount64 keeps Windows XP from loading the program.
// The threads come from one process-wide WorkerPool (worker_pool_win32.h):
// a finished thread waits a while for the next start instead of ending.
#pragma once

#include <functional>

namespace lumo {

// The process-wide pool's idle workers: at most this many wait at once, and
// each ends after waiting this long without work.
constexpr int kMaxIdleWorkers = 4;
constexpr unsigned kWorkerIdleLifetimeMs = 30000;

// Runs work on a thread other than the caller's, at once; false (and
// nothing run) when no idle worker was waiting and no thread could be
// created.
bool StartDetachedThread(std::function<void()> work);

}  // namespace lumo
