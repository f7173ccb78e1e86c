// The player's choices that run control reads, as values: which tasks of the
// chain are ticked, whether to lock the game window and whether to remember
// the settings. The console maps them to its controls; the engine reads them
// when it needs them, so a change made mid-run counts from the next reading.
#pragma once

namespace lumo {

class RunOptionsSource {
 public:
  virtual ~RunOptionsSource() = default;
  // Whether the task at `position` (0 to the chain's length less one) is
  // ticked.
  virtual bool TaskTicked(int position) = 0;
  virtual bool LockGameWindow() = 0;    // "锁屏"
  virtual bool RememberSettings() = 0;  // "是否记忆配置"
};

}  // namespace lumo
