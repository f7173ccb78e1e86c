#include "notify/notice_queue.h"

#include <utility>

namespace lumo {

void NoticeQueue::Push(Notice notice) {
  while (waiting_.size() >= NoticeRules::kCapacity) {
    waiting_.pop_front();
    ++dropped_;
  }
  waiting_.push_back(std::move(notice));
}

bool NoticeQueue::Offer(Notice notice, int64_t nowMs) {
  if (notice.event != NotifyEvent::kTest) {
    const auto last = lastAccepted_.find(notice.event);
    if (last != lastAccepted_.end() && nowMs - last->second < NoticeRules::kEventGapMs) return false;
    lastAccepted_[notice.event] = nowMs;
  }
  notice.attempt = 0;
  notice.dueMs = nowMs;
  Push(std::move(notice));
  return true;
}

bool NoticeQueue::TakeDue(int64_t nowMs, Notice& out, int64_t& waitMs) {
  waitMs = -1;
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    if (it->dueMs <= nowMs) {
      out = std::move(*it);
      waiting_.erase(it);
      return true;
    }
    const int64_t wait = it->dueMs - nowMs;
    if (waitMs < 0 || wait < waitMs) waitMs = wait;
  }
  return false;
}

bool NoticeQueue::Retry(Notice notice, int64_t nowMs) {
  if (notice.attempt >= 1) return false;
  notice.attempt = 1;
  notice.dueMs = nowMs + NoticeRules::kRetryDelayMs;
  Push(std::move(notice));
  return true;
}

size_t NoticeQueue::TakeDropped() {
  const size_t n = dropped_;
  dropped_ = 0;
  return n;
}

}  // namespace lumo
