// Process-wide values recorded once at process start and read from any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace lumo {

struct SystemVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
};

// The user-interface (main) thread's identifier; 0 until recorded.
extern std::atomic<uint32_t> UiThreadId;
// The assistant's own process identifier; 0 until recorded.
extern std::atomic<uint32_t> ownProcessId;
// Filled once from the extended version query before any window exists.
extern SystemVersion systemVersion;

}  // namespace lumo
