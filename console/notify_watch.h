// The notices that come from watching the day's journal rather than from one
// call: a task that gave up N times in a row (the same give-up, no other
// between), a game window lost and not found again within 10 minutes, and
// the daily report at its time. The console's watcher thread calls Check
// about every 20 seconds with the journal's events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/day_journal.h"
#include "notify/notify_settings.h"

namespace lumo {

constexpr int32_t kWindowLostNoticeSeconds = 10 * 60;

struct WatchFindings {
  // Give-ups in a row: the give-up's key, how many, the latest picture's
  // file name of that kind in the run ("" without one).
  bool giveUps = false;
  std::string giveUpKey;
  int giveUpCount = 0;
  std::string snapshot;
  bool windowLost = false;
  int32_t lostSecond = 0;  // of the day it was lost
  bool dailyReport = false;
};

class NotifyWatch {
 public:
  explicit NotifyWatch(const EventSettings& events) : events_(events) {}

  WatchFindings Check(const LocalTime& now, const std::vector<JournalEvent>& events);

 private:
  EventSettings events_;
  // The last give-up or stop already taken, by (moment, position among equals).
  int64_t seenUntil_ = -1;
  std::string runKey_;
  int run_ = 0;
  int64_t lossNotified_ = -1;  // the loss (date * 86400 + second) already sent
  int32_t dailySent_ = 0;      // the date whose report was sent
};

}  // namespace lumo
