// Watching the journal: give-ups in a row, a window lost for 10 minutes, the
// daily report's minute; each found once.
#include <gtest/gtest.h>

#include "console/notify_watch.h"

namespace lumo {
namespace {

LocalTime At(int day, int hour, int minute, int second = 0) {
  LocalTime t;
  t.year = 2026; t.month = 12; t.day = day; t.hour = hour; t.minute = minute; t.second = second;
  return t;
}

JournalEvent Event(const LocalTime& t, JournalKind kind, const char* label = "", bool pictured = false) {
  JournalEvent e;
  e.date = DateKey(t);
  e.second = SecondOfDay(t);
  e.kind = kind;
  e.label = label;
  e.ticked = pictured;
  return e;
}

TEST(NotifyWatchTest, GiveUpsInARowOfTheSameKindOnce) {
  EventSettings settings;  // three in a row
  NotifyWatch watch(settings);
  std::vector<JournalEvent> events = {
      Event(At(15, 1, 0), JournalKind::kGiveUp, "arena_watchdog", true),
      Event(At(15, 1, 1), JournalKind::kGiveUp, "gold_mine_missed"),
      Event(At(15, 1, 2), JournalKind::kGiveUp, "arena_watchdog", true),
      Event(At(15, 1, 3), JournalKind::kGiveUp, "arena_watchdog"),
  };
  EXPECT_FALSE(watch.Check(At(15, 1, 4), events).giveUps);  // the row broke at 1:01
  events.push_back(Event(At(15, 1, 5), JournalKind::kGiveUp, "arena_watchdog"));
  const WatchFindings found = watch.Check(At(15, 1, 6), events);
  ASSERT_TRUE(found.giveUps);
  EXPECT_EQ(found.giveUpKey, "arena_watchdog");
  EXPECT_EQ(found.giveUpCount, 3);
  EXPECT_EQ(found.snapshot, "20261215-010200-arena_watchdog.png");
  EXPECT_FALSE(watch.Check(At(15, 1, 7), events).giveUps);  // counted once
  // A stop ends a row.
  events.push_back(Event(At(15, 1, 8), JournalKind::kGiveUp, "arena_watchdog"));
  events.push_back(Event(At(15, 1, 9), JournalKind::kRunStopped));
  events.push_back(Event(At(15, 1, 10), JournalKind::kGiveUp, "arena_watchdog"));
  events.push_back(Event(At(15, 1, 11), JournalKind::kGiveUp, "arena_watchdog"));
  EXPECT_FALSE(watch.Check(At(15, 1, 12), events).giveUps);
}

TEST(NotifyWatchTest, WindowLostForTenMinutesAcrossMidnightOnce) {
  NotifyWatch watch{EventSettings()};
  std::vector<JournalEvent> events = {Event(At(14, 23, 55), JournalKind::kWindowLost)};
  EXPECT_FALSE(watch.Check(At(15, 0, 4, 59), events).windowLost);
  EXPECT_TRUE(watch.Check(At(15, 0, 5), events).windowLost);
  EXPECT_FALSE(watch.Check(At(15, 0, 6), events).windowLost);
  events.push_back(Event(At(15, 0, 7), JournalKind::kWindowFound));
  events.push_back(Event(At(15, 0, 8), JournalKind::kWindowLost));
  events.push_back(Event(At(15, 0, 9), JournalKind::kWindowFound));
  EXPECT_FALSE(watch.Check(At(15, 0, 30), events).windowLost);
}

TEST(NotifyWatchTest, DailyReportOnceADayAtItsMinute) {
  EventSettings settings;
  settings.dailyHour = 7;
  settings.dailyMinute = 30;
  NotifyWatch watch(settings);
  EXPECT_FALSE(watch.Check(At(15, 7, 29, 59), {}).dailyReport);
  EXPECT_TRUE(watch.Check(At(15, 7, 30, 20), {}).dailyReport);
  EXPECT_FALSE(watch.Check(At(15, 7, 30, 40), {}).dailyReport);
  EXPECT_FALSE(watch.Check(At(15, 12, 0), {}).dailyReport);
  EXPECT_TRUE(watch.Check(At(16, 7, 31), {}).dailyReport);
}

}  // namespace
}  // namespace lumo
