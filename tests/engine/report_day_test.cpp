// The report page's day: the summary of a table of journal events, the
// journal fed by a whole virtual day of the engine, and the page itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/report_page.h"
#include "engine/day_journal.h"
#include "engine_fixture.h"
#include "routines/captcha_alarm.h"

namespace lumo {
namespace {

constexpr int32_t kDay = 20261214;
constexpr int32_t kEve = 20261213;

int32_t At(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

JournalEvent Ev(int32_t date, int32_t second, JournalKind kind, int task = -1,
                bool ticked = false, const char* label = "") {
  JournalEvent e;
  e.date = date;
  e.second = second;
  e.kind = kind;
  e.task = static_cast<int8_t>(task);
  e.ticked = ticked;
  e.label = label;
  return e;
}

const std::vector<std::string> kThree = {"升级", "征收", "科技"};

TEST(ReportDay, ATableOfEventsGivesItsBandsCountsAndMarkers) {
  using K = JournalKind;
  const std::vector<JournalEvent> events = {
      // The evening before: task 2 active across midnight, a captcha and a
      // fight open at midnight, a lap of the day before not counted.
      Ev(kEve, At(23, 0), K::kEntered, 1, true),
      Ev(kEve, At(23, 50), K::kEntered, 2, true),
      Ev(kEve, At(23, 55), K::kCaptchaRaised),
      Ev(kEve, At(23, 58), K::kParked),
      Ev(kEve, At(23, 59), K::kGiveUp, 2, true, "maze_last_closing"),
      Ev(kDay, At(0, 10), K::kCaptchaGone),
      Ev(kDay, At(0, 20), K::kReleased),
      Ev(kDay, At(1, 0), K::kEntered, 0, true),
      Ev(kDay, At(1, 30), K::kGiveUp, 0, true, "friend_button_missed"),
      Ev(kDay, At(1, 31), K::kGiveUp, 0, false, "friend_button_missed"),
      Ev(kDay, At(2, 0), K::kEntered, 1, false),  // unticked: no lap
      Ev(kDay, At(2, 0, 5), K::kEntered, 2, true),
      Ev(kDay, At(3, 0), K::kWindowLost),
      Ev(kDay, At(3, 5), K::kWindowFound),
      Ev(kDay, At(4, 0), K::kRunStopped),
      // A second run; its chain is still on task 0 when the page is written.
      Ev(kDay, At(9, 0), K::kEntered, 0, true),
      Ev(kDay, At(9, 30), K::kParked),
      Ev(kDay, At(9, 40), K::kWindowLost),
      // After the moment of writing: not on the page yet.
      Ev(kDay, At(11, 0), K::kEntered, 1, true),
      Ev(20261215, At(0, 0, 1), K::kEntered, 2, true),
  };
  DaySteps steps;
  steps.date = kDay;
  steps.calls[0] = 120;
  steps.calls[2] = 7;
  steps.skips[2] = 2;

  const DaySummary day = SummarizeDay(kDay, At(10, 0), events, steps, kThree);
  ASSERT_EQ(day.tasks.size(), 3u);
  const std::vector<Span> band0 = {{At(1, 0), At(2, 0)}, {At(9, 0), At(10, 0)}};
  const std::vector<Span> band1 = {{At(2, 0), At(2, 0, 5)}};
  const std::vector<Span> band2 = {{0, At(1, 0)}, {At(2, 0, 5), At(4, 0)}};
  EXPECT_EQ(day.tasks[0].bands, band0);
  EXPECT_EQ(day.tasks[1].bands, band1);
  EXPECT_EQ(day.tasks[2].bands, band2);
  struct Row {
    int laps;
    int64_t steps;
    int giveUps;
    int32_t active;
  };
  const Row expected[3] = {{2, 120, 2, At(2, 0)}, {0, 0, 0, 5}, {1, 7, 0, At(2, 59, 55)}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kThree[i]);
    EXPECT_EQ(day.tasks[i].laps, expected[i].laps);
    EXPECT_EQ(day.tasks[i].steps, expected[i].steps);
    EXPECT_EQ(day.tasks[i].skipped, i == 2 ? 2 : 0);
    EXPECT_EQ(day.tasks[i].giveUps, expected[i].giveUps);
    EXPECT_EQ(day.tasks[i].activeSeconds, expected[i].active);
  }
  EXPECT_EQ(day.captchas, (std::vector<Span>{{0, At(0, 10)}}));
  // The stop ends a fight; one still parked at writing ends there.
  EXPECT_EQ(day.fights, (std::vector<Span>{{0, At(0, 20)}, {At(9, 30), At(10, 0)}}));
  EXPECT_EQ(day.windowLost, (std::vector<Span>{{At(3, 0), At(3, 5)}, {At(9, 40), At(10, 0)}}));
  ASSERT_EQ(day.giveUps.size(), 2u);
  EXPECT_EQ(day.giveUps[0].snapshot, "20261214-013000-friend_button_missed");
  EXPECT_EQ(day.giveUps[0].task, 0);
  EXPECT_EQ(day.giveUps[1].snapshot, "");  // no picture within the kind's interval

  // Another day's steps are not this day's.
  steps.date = kEve;
  EXPECT_EQ(SummarizeDay(kDay, 86400, events, steps, kThree).tasks[0].steps, 0);
}

TEST(ReportDay, ThePageHoldsTheTablesAndLinksAndFetchesNothing) {
  const std::vector<JournalEvent> events = {
      Ev(kDay, At(1, 0), JournalKind::kEntered, 0, true),
      Ev(kDay, At(1, 30), JournalKind::kGiveUp, 0, true, "friend_button_missed"),
      Ev(kDay, At(1, 40), JournalKind::kGiveUp, 1, false, "gold_mine_missed"),
      Ev(kDay, At(2, 0), JournalKind::kRunStopped),
  };
  DaySteps steps;
  steps.date = kDay;
  steps.calls[0] = 42;
  steps.skips[0] = 3;
  const std::vector<ResourceSample> samples = {{At(1, 10), 1.5, 20.25}, {At(1, 20), 2.0, 21.0}};
  const std::string page =
      BuildReportPage(SummarizeDay(kDay, 86400, events, steps, {"升级<城市>", "征收"}), samples);
  for (const char* part : {
           "<title>Oriel辅助日报 2026-12-14</title>",
           "charset=utf-8",
           "<td class=\"l\">升级&lt;城市&gt;</td><td>1</td><td>42</td><td>1</td><td>1:00:00</td>"
           "<td>3</td>",
           "<a href=\"../snapshots/20261214-013000-friend_button_missed.png\">截图</a>",
           "<a href=\"../snapshots/20261214-013000-friend_button_missed.txt\">日志</a>",
           "<td>01:40:00</td><td class=\"l\">征收</td><td class=\"l\">gold_mine_missed</td>"
           "<td class=\"l\">-</td>",
           "<td>01:20:00</td><td>2.0%</td><td>21.0 MB</td>",
           // Old Internet Explorers skip the drawings and keep the tables.
           "<!--[if !IE]><!--><svg",
           "</svg>\n<!--<![endif]-->",
       }) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("url("), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
}

TEST(ReportDay, FileNamesTheStopLineAndTheOldestPagesGoFirst) {
  EXPECT_EQ(ReportFileName(20260105), "20260105.html");
  EXPECT_EQ(ReportStopMessage(20261214), "]今日报告：reports\\20261214.html");
  std::vector<std::string> names = {"20261214.html", "20261101.html", "notes.html",
                                    "2026121.html",  "20261213.htm",  "20261102.html"};
  EXPECT_EQ(ReportFilesToRemove(names, 3), std::vector<std::string>{});
  EXPECT_EQ(ReportFilesToRemove(names, 2), std::vector<std::string>{"20261101.html"});
  EXPECT_EQ(ReportFilesToRemove(names, 0),
            (std::vector<std::string>{"20261101.html", "20261102.html", "20261214.html"}));
}

// The journal's memory stays bounded over days: days before the latest go
// first, then the oldest quarter of a day that alone fills it; step calls
// are counted per day.
TEST(ReportDay, TheJournalKeepsABoundedNumberOfEvents) {
  VirtualRuntime runtime(LocalTime{2026, 12, 13, 23, 0, 0});
  DayJournal journal(runtime);
  const size_t cap = DayJournal::kMaxEvents;
  for (size_t i = 0; i < cap; ++i)
    journal.RecordAt(LocalTime{2026, 12, 13, 23, 0, 0}, JournalKind::kEntered, 0, true, "");
  journal.RecordAt(LocalTime{2026, 12, 14, 0, 0, 1}, JournalKind::kEntered, 1, true, "");
  std::vector<JournalEvent> events = journal.Events();
  ASSERT_EQ(events.size(), 1u) << "the day before goes when the journal is full";
  EXPECT_EQ(events[0].date, kDay);
  for (size_t i = 1; i < cap + 10; ++i)
    journal.RecordAt(LocalTime{2026, 12, 14, 1, 0, 0}, JournalKind::kGiveUp, 1, false, "x");
  events = journal.Events();
  EXPECT_LE(events.size(), cap);
  EXPECT_GE(events.size(), cap - cap / 4);
  EXPECT_EQ(events.back().kind, JournalKind::kGiveUp);

  journal.CountStep(2);
  runtime.RunFor(3600 * 1000);  // past midnight
  journal.CountStep(2);
  journal.CountStep(2);
  journal.CountStep(kJournalTasks);  // no such task: not counted
  EXPECT_EQ(journal.Steps(kEve).calls[2], 1);
  EXPECT_EQ(journal.Steps(kDay).calls[2], 2);
  EXPECT_EQ(journal.Steps(20261215).calls[2], 0);
}

struct NoSignals : AlarmSignals {
  void StartFlashing() override {}
  void StopFlashing() override {}
  void ShowBalloon(const std::string&, const std::string&) override {}
  void HideBalloon() override {}
};

// A whole virtual day of the engine, from 23:00 the evening before to 01:00
// after: the journal's bands cover the day without gaps or overlaps, every
// band after midnight is a lap, the step calls are the routines' calls of
// the day, and a fight, a lost window and a captcha land where they were.
TEST(ReportDay, AWholeVirtualDayOfTheEngine) {
  EngineFixture f(LocalTime{2026, 12, 13, 23, 0, 0});
  DayJournal journal(*f.runtime);
  f.engine.SetJournal(&journal);
  NoSignals signals;
  CaptchaAlarm alarm(signals);
  alarm.SetJournal(&journal);
  f.CheckAllTasks(true);
  f.PlayScriptedGame(500);
  f.engine.start_stop();
  const int64_t hour = 3600 * 1000;
  f.Advance(3 * hour);  // 02:00
  f.engine.ParkTasks();
  f.Advance(hour / 2);
  f.engine.ReleaseTasks();
  f.Advance(hour);  // 03:30
  f.services.gameWindowGone = true;
  f.Advance(hour / 4);
  f.services.gameWindowGone = false;
  f.Advance(hour / 4);  // 04:00
  alarm.Seen(f.runtime->LocalNow());
  f.Advance(60 * 1000);
  alarm.NotSeen();
  f.Advance(22 * hour - 60 * 1000);  // 01:00 the day after
  f.engine.start_stop();
  ASSERT_FALSE(f.engine.Running());

  const int taskCount = static_cast<int>(f.tasks.size());
  std::vector<std::string> names;
  for (int i = 0; i < taskCount; ++i) names.push_back(TaskTable()[static_cast<size_t>(i)].name);
  const DaySummary day = SummarizeDay(kDay, 86400, journal.Events(), journal.Steps(kDay), names);

  std::vector<Span> all;
  int64_t steps = 0;
  for (const TaskDay& task : day.tasks) {
    all.insert(all.end(), task.bands.begin(), task.bands.end());
    int laps = 0;
    for (const Span& band : task.bands) laps += band.first > 0 ? 1 : 0;
    EXPECT_EQ(task.laps, laps) << task.name;
    EXPECT_GT(task.laps, 10) << task.name;
    steps += task.steps;
  }
  std::sort(all.begin(), all.end());
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().first, 0);
  EXPECT_EQ(all.back().second, 86400);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].first, all[i - 1].second) << i;

  // The scripted routines' calls of the day: from 1 h to 25 h after the start.
  int64_t calls = 0;
  for (const auto& run : f.runs)
    for (int64_t t : run.second) calls += t >= hour && t < 25 * hour ? 1 : 0;
  EXPECT_EQ(steps, calls);

  EXPECT_EQ(day.fights, (std::vector<Span>{{At(2, 0), At(2, 30)}}));
  ASSERT_EQ(day.windowLost.size(), 1u);
  // Found at the first dispatcher cycle after the window came back.
  EXPECT_GE(day.windowLost[0].first, At(3, 30));
  EXPECT_LE(day.windowLost[0].first, At(3, 30, 1));
  EXPECT_GE(day.windowLost[0].second, At(3, 45));
  EXPECT_LE(day.windowLost[0].second, At(3, 45, 2));
  EXPECT_EQ(day.captchas, (std::vector<Span>{{At(4, 0), At(4, 1)}}));
  EXPECT_LT(journal.Events().size(), DayJournal::kMaxEvents);
}

}  // namespace
}  // namespace lumo
