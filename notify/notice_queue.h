// The notices waiting for the sending thread, with the rules that keep
// sending from flooding the player or the servers: at most 50 waiting (the
// oldest dropped first, counted), one notice per event kind per 5 minutes
// (the captcha seen on every tick sends once), and one retry 60 seconds
// after a failed first attempt. Times are milliseconds of one steady clock.
// Not synchronised: the Win32 layer holds its lock around every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "notify/notify_settings.h"

namespace lumo {

struct NoticeRules {
  static constexpr size_t kCapacity = 50;
  static constexpr int64_t kEventGapMs = 5 * 60 * 1000;
  static constexpr int64_t kRetryDelayMs = 60 * 1000;
};

// The channels a notice goes through, as bits.
constexpr unsigned kMailChannel = 1, kWebChannel = 2, kAllChannels = 3;

struct Notice {
  NotifyEvent event = NotifyEvent::kTest;
  std::string title;    // UTF-8
  std::string content;  // UTF-8
  int attempt = 0;      // 0 first, 1 the retry
  unsigned channels = kAllChannels;  // the channels still to reach
  int64_t dueMs = 0;
};

class NoticeQueue {
 public:
  // Queues a new notice unless one of its kind was accepted less than 5
  // minutes ago (a test notice is never held back); false when held back.
  bool Offer(Notice notice, int64_t nowMs);
  // The first notice due at `nowMs`, taken out of the queue; false when
  // none is due, with `waitMs` the time until the next one (-1: queue empty).
  bool TakeDue(int64_t nowMs, Notice& out, int64_t& waitMs);
  // A notice whose first attempt failed comes back due in 60 seconds;
  // false (and nothing queued) when that was already its retry.
  bool Retry(Notice notice, int64_t nowMs);
  // Notices dropped for room since the last call.
  size_t TakeDropped();
  size_t size() const { return waiting_.size(); }

 private:
  void Push(Notice notice);

  std::deque<Notice> waiting_;
  std::map<NotifyEvent, int64_t> lastAccepted_;
  size_t dropped_ = 0;
};

}  // namespace lumo
