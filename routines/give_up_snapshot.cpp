#include "routines/give_up_snapshot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/day_journal.h"
#include "routines/routine_context.h"
#include "routines/task_table.h"

namespace lumo {

namespace {

const char* const kGiveUpKeys[kGiveUpKinds] = {
    "arena_watchdog",      "bounty_hall_not_in_view", "bounty_round_over",
    "friend_button_missed", "maze_last_closing",      "gold_mine_missed",
    "hunt_approach_missed", "hunt_attack_missed",
};

// "YYYYMMDD-HHMMSS-": the length of the time prefix.
constexpr size_t kTimePrefix = 16;

}  // namespace

const char* const kSnapshotFolder = "snapshots";
const char* const kSnapshotFailedLine = "]截图保存失败：snapshots文件夹无法写入";

const char* GiveUpKey(GiveUp kind) { return kGiveUpKeys[static_cast<int>(kind)]; }

int GiveUpTask(GiveUp kind) {
  const std::vector<TaskEntry>& table = TaskTable();
  for (size_t i = 0; i < table.size(); ++i) {
    for (GiveUp claimed : table[i].giveUps) {
      if (claimed == kind) return static_cast<int>(i);
    }
  }
  return -1;
}

std::string SnapshotName(const LocalTime& time, GiveUp kind) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%04d%02d%02d-%02d%02d%02d-", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  return prefix + std::string(GiveUpKey(kind));
}

bool IsSnapshotFile(const std::string& fileName) {
  if (fileName.size() <= kTimePrefix) return false;
  for (size_t i = 0; i < kTimePrefix; ++i) {
    const bool dash = i == 8 || i == 15;
    const char c = fileName[i];
    if (dash ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return fileName.find('.', kTimePrefix) != std::string::npos;
}

std::vector<std::string> SnapshotFilesToRemove(std::vector<std::string> fileNames, size_t cap) {
  fileNames.erase(std::remove_if(fileNames.begin(), fileNames.end(),
                                 [](const std::string& n) { return !IsSnapshotFile(n); }),
                  fileNames.end());
  if (fileNames.size() <= cap) return {};
  std::sort(fileNames.begin(), fileNames.end());
  fileNames.resize(fileNames.size() - cap);
  return fileNames;
}

std::vector<std::string> LastLines(const std::vector<std::string>& lines, size_t count) {
  const size_t from = lines.size() > count ? lines.size() - count : 0;
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
}

GiveUpSnapshots::GiveUpSnapshots(SnapshotCamera& camera, Runtime& runtime)
    : camera_(camera), runtime_(runtime) {
  for (std::atomic<int64_t>& last : last_) last.store(kNever, std::memory_order_relaxed);
}

bool GiveUpSnapshots::Take(GiveUp kind) { return Take(kind, runtime_.LocalNow()); }

bool GiveUpSnapshots::Take(GiveUp kind, const LocalTime& time) {
  std::atomic<int64_t>& slot = last_[static_cast<int>(kind)];
  const int64_t now = runtime_.NowMs();
  int64_t last = slot.load(std::memory_order_relaxed);
  if (last != kNever && now - last < kSnapshotIntervalMs) return false;
  if (!slot.compare_exchange_strong(last, now, std::memory_order_relaxed)) return false;
  camera_.Take(SnapshotName(time, kind));
  return true;
}

void SnapshotGiveUp(RoutineContext& context, GiveUp kind) {
  const LocalTime now = context.runtime.LocalNow();
  const bool pictured = context.snapshots != nullptr && context.snapshots->Take(kind, now);
  if (context.journal != nullptr)
    context.journal->RecordAt(now, JournalKind::kGiveUp, GiveUpTask(kind), pictured,
                              GiveUpKey(kind));
}

}  // namespace lumo
