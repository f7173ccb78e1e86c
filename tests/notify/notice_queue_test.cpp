// The send queue's rules on a virtual clock: the 5-minute gap per event, the
// 50 places with the oldest dropped, the one retry after 60 seconds.
#include <gtest/gtest.h>

#include "notify/notice_queue.h"

namespace lumo {
namespace {

Notice Of(NotifyEvent event, const std::string& title = "t") {
  Notice n;
  n.event = event;
  n.title = title;
  return n;
}

TEST(NoticeQueueTest, OneNoticePerEventKindPerFiveMinutes) {
  NoticeQueue q;
  EXPECT_TRUE(q.Offer(Of(NotifyEvent::kCaptcha), 0));
  EXPECT_FALSE(q.Offer(Of(NotifyEvent::kCaptcha), 3000));
  EXPECT_TRUE(q.Offer(Of(NotifyEvent::kStop), 3000));
  EXPECT_FALSE(q.Offer(Of(NotifyEvent::kCaptcha), NoticeRules::kEventGapMs - 1));
  EXPECT_TRUE(q.Offer(Of(NotifyEvent::kCaptcha), NoticeRules::kEventGapMs));
  EXPECT_TRUE(q.Offer(Of(NotifyEvent::kTest), 1));
  EXPECT_TRUE(q.Offer(Of(NotifyEvent::kTest), 2));
  EXPECT_EQ(q.size(), 5u);
}

TEST(NoticeQueueTest, FullQueueDropsTheOldestAndCountsThem) {
  NoticeQueue q;
  for (int i = 0; i < 53; ++i) q.Offer(Of(NotifyEvent::kTest, std::to_string(i)), i);
  EXPECT_EQ(q.size(), NoticeRules::kCapacity);
  EXPECT_EQ(q.TakeDropped(), 3u);
  EXPECT_EQ(q.TakeDropped(), 0u);
  Notice first;
  int64_t wait = 0;
  ASSERT_TRUE(q.TakeDue(100, first, wait));
  EXPECT_EQ(first.title, "3");
}

TEST(NoticeQueueTest, OneRetrySixtySecondsLater) {
  NoticeQueue q;
  q.Offer(Of(NotifyEvent::kCaptcha), 1000);
  Notice n;
  int64_t wait = 0;
  ASSERT_TRUE(q.TakeDue(1000, n, wait));
  EXPECT_FALSE(q.TakeDue(1000, n, wait));
  EXPECT_EQ(wait, -1);
  EXPECT_TRUE(q.Retry(n, 2000));
  EXPECT_FALSE(q.TakeDue(2000 + NoticeRules::kRetryDelayMs - 1, n, wait));
  EXPECT_EQ(wait, 1);
  ASSERT_TRUE(q.TakeDue(2000 + NoticeRules::kRetryDelayMs, n, wait));
  EXPECT_EQ(n.attempt, 1);
  EXPECT_FALSE(q.Retry(n, 70000));
  EXPECT_EQ(q.size(), 0u);
}

}  // namespace
}  // namespace lumo
