// A picture of the game and the log's last lines at every give-up of a
// routine, so that a player who comes back to a stuck night can show what the
// game was showing at that moment. This file holds the rules: which give-ups
// there are, how often each may take a picture, how the files are named and
// which go when the folder is full. The camera that captures the game window
// and writes the files belongs to the platform.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log_lines.h"
#include "engine/runtime.h"

namespace lumo {

struct RoutineContext;

// The routines' give-up and watchdog points, one kind per line or limit.
enum class GiveUp : int {
  kArenaWatchdog,        // "]操作失败_下循环修复"
  kBountyHallNotInView,  // "]悬赏大厅不在视野内_扫描停止"
  kBountyRoundOver,      // "]扫描任务都已做过_此轮悬赏结束..." after the scan's misses
  kFriendButtonMissed,   // the friend list given up after its misses
  kMazeLastClosing,      // the maze's last closing attempt ends the task
  kGoldMineMissed,       // the gold mine's miss limit
  kHuntApproachMissed,   // the field hunt's misses of a monster name
  kHuntAttackMissed,     // the field hunt's misses of the marker
};
constexpr int kGiveUpKinds = 8;

// The kind's key in file names, e.g. "arena_watchdog".
const char* GiveUpKey(GiveUp kind);
// The chain position of the task whose routine gives up so.
int GiveUpTask(GiveUp kind);

// At most one picture per kind this often.
constexpr int64_t kSnapshotIntervalMs = 10 * 60 * 1000;
// Files kept in the folder at most, a picture and a log file per snapshot.
constexpr size_t kSnapshotFileCap = 100;
// Log lines written beside each picture.
constexpr size_t kSnapshotLogLines = 50;
// The folder beside the executable.
extern const char* const kSnapshotFolder;  // "snapshots"
// Logged when a snapshot cannot be written (a full or read-only disk).
extern const char* const kSnapshotFailedLine;

// "20261214-051205-arena_watchdog": date and time first, so that names sort
// oldest first.
std::string SnapshotName(const LocalTime& time, GiveUp kind);

// Whether a file name is one of the snapshot files (a name above with an
// extension); other files in the folder are left alone and not counted.
bool IsSnapshotFile(const std::string& fileName);

// The snapshot files among `fileNames` to delete, oldest first, so that at
// most `cap` of them remain.
std::vector<std::string> SnapshotFilesToRemove(std::vector<std::string> fileNames, size_t cap);

// The last `count` lines (all of them when there are fewer).
std::vector<std::string> LastLines(const std::vector<std::string>& lines, size_t count);

// What takes a picture: the platform's camera.
class SnapshotCamera {
 public:
  virtual ~SnapshotCamera() = default;
  // Captures the game window at once and writes it, with the log's last
  // lines, under `name` on another thread: the caller never waits for the
  // disk, and a failed write costs a log line only.
  virtual void Take(const std::string& name) = 0;
};

class GiveUpSnapshots {
 public:
  GiveUpSnapshots(SnapshotCamera& camera, Runtime& runtime);

  // Takes a picture for `kind` unless that kind took one in the last
  // kSnapshotIntervalMs; whether it did.
  bool Take(GiveUp kind);
  // The same, the picture named after `time`.
  bool Take(GiveUp kind, const LocalTime& time);

 private:
  static constexpr int64_t kNever = INT64_MIN;
  SnapshotCamera& camera_;
  Runtime& runtime_;
  // Routine threads of several tasks may give up at once: one of them wins
  // the kind's slot.
  std::atomic<int64_t> last_[kGiveUpKinds];
};

// The routines' hook at a give-up point: a picture when there are snapshots,
// and the give-up in the day's journal when there is one.
void SnapshotGiveUp(RoutineContext& context, GiveUp kind);

}  // namespace lumo
