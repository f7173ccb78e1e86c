#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace lumo {
namespace {

class RunControl : public ::testing::Test, public EngineFixture {};

TEST_F(RunControl, StartWithoutAGameWindowOnlyShowsTheMessage) {
  for (bool searchRunning : {false, true}) {
    EngineFixture f;
    int starts = 0;
    f.engine.handlers().run_started = [&] { ++starts; };
    f.services.gameWindowKnown = false;
    if (searchRunning) f.console.SetTitle("searching");
    f.engine.start_stop();
    f.Advance(10'000);
    EXPECT_EQ(f.services.messages, std::vector<std::string>{"请先进入游戏后打开辅助"});
    EXPECT_EQ(f.services.searches, searchRunning ? 0 : 1);
    EXPECT_EQ(f.console.Text("按钮1"), "开始");
    EXPECT_TRUE(f.console.Lines().empty());
    EXPECT_EQ(f.console.SetTimerCalls(ConsoleTimer::SideDuty), 0);
    EXPECT_EQ(f.runtime->ThreadsStarted(), 0);
    EXPECT_EQ(f.StepOf(0).load(), 0);
    EXPECT_EQ(starts, 0);
  }
}

TEST_F(RunControl, StartLinesDependOnBuildingAndRememberBoxes) {
  struct Case {
    bool building, remember;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {true, false, {"[8:0]升级城市运行中"}},
      {true, true, {"[8:0]升级城市运行中", "[8:0]已保存最新配置文件"}},
      {false, true, {"[8:0]已保存最新配置文件"}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    int starts = 0;
    f.engine.handlers().run_started = [&] { ++starts; };
    f.CheckAllTasks(false);
    f.console.SetChecked("选择框2", c.building);
    f.console.SetChecked("选择框21", c.remember);
    f.engine.start_stop();
    EXPECT_EQ(f.console.LineTexts(), c.lines);
    EXPECT_EQ(f.services.saves, c.remember ? 1 : 0);
    EXPECT_EQ(f.console.Text("按钮1"), "停止");
    EXPECT_EQ(f.StepOf(0).load(), c.building ? 1 : 7);
    EXPECT_EQ(starts, 1);  // the side cycle starts at its first stage
    EXPECT_EQ(f.console.TimerPeriod(ConsoleTimer::SideDuty), 800u);
    EXPECT_EQ(f.console.TimerPeriod(ConsoleTimer::BossClock), 3000u);
    EXPECT_EQ(f.console.TimerPeriod(ConsoleTimer::ReturnToCity), 0u);
  }
}

TEST_F(RunControl, UncheckedBuildingHandsOverToTaxAfterOnePeriod) {
  CheckAllTasks(false);
  console.SetChecked("选择框6", true);
  engine.start_stop();
  EXPECT_EQ(StepOf(0).load(), 7);
  Advance(1599);
  EXPECT_TRUE(console.Lines().empty());
  EXPECT_EQ(StepOf(1).load(), 0);
  Advance(1);
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_EQ(console.Lines()[0].ms, 1600);
  EXPECT_EQ(console.Lines()[0].text, "[8:0]征收中");
  EXPECT_EQ(StepOf(1).load(), 1);
}

TEST_F(RunControl, AllTasksUncheckedKeepCyclingThroughTheFarmsClosingStep) {
  CheckAllTasks(false);
  TaskAt(7).ReplaceRoutine(6, [this] {
    Record(7, 6);
    StepOf(7).store(7);
  });
  engine.start_stop();
  // One lap: ten tasks hand over after one period each, the farm after two.
  Advance(3 * 17'500 - 1);
  EXPECT_EQ((runs[{7, 6}]), (std::vector<int64_t>{12'600, 30'100, 47'600}));
  EXPECT_TRUE(console.Lines().empty());
  EXPECT_EQ(console.SetTimerCalls(ConsoleTimer::ReturnToCity), 0);
  for (const auto& task : tasks) EXPECT_EQ(task->step.load(), task->row().end) << task->row().stepName;
  // At most the dispatcher, its successor at a hand-over and the two timers.
  EXPECT_LE(runtime->PeakLiveThreads(), 4);
}

TEST_F(RunControl, AMissingRoutineIdlesItsDispatcher) {
  CheckAllTasks(false);
  engine.start_stop();  // the farm's closing step has no routine yet
  Advance(60'000);
  EXPECT_EQ(StepOf(7).load(), 6);
  EXPECT_EQ(StepOf(8).load(), 0);
  EXPECT_EQ(console.Text("按钮1"), "停止");
}

TEST_F(RunControl, EntryLinesOfAWholeLapComeInOrderAtTheirTimes) {
  CheckAllTasks(true);
  PlayScriptedGame(500);
  engine.start_stop();
  Advance(126'200);
  // A task that walks n routine steps hands over after n + 1 periods.
  struct Expected {
    int64_t ms;
    const char* text;
  };
  const std::vector<Expected> expected = {
      {0, "[8:0]升级城市运行中"},        {11'200, "[8:0]征收中"},
      {17'600, "[8:0]升级科技中"},       {30'400, "[8:0]竞技中"},
      {36'800, "[8:0]招兵中"},           {43'200, "[8:0]查看申请好友中"},
      {52'800, "[8:0]悬赏任务中"},       {78'800, "[8:1]农场运行中"},
      {88'800, "[8:1]地下迷宫运行中"},   {101'600, "[8:1]野外金矿运行中"},
      {119'200, "[8:1]野外刷怪开始运行"}, {126'200, "[8:2]升级城市开始运行"},
  };
  const std::vector<LoggedLine> lines = console.Lines();
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].ms, expected[i].ms) << i;
    EXPECT_EQ(lines[i].text, expected[i].text) << i;
  }
  // Every routine step ran exactly once, one period after the previous one.
  for (int task = 0; task < static_cast<int>(tasks.size()); ++task) {
    for (TaskStep step : TaskAt(task).RoutineSteps()) {
      EXPECT_EQ(runs[std::make_pair(task, step)].size(), 1u) << task + 1 << " step " << step;
    }
  }
  EXPECT_EQ((runs[{1, 1}]), std::vector<int64_t>{12'800});
  // Entering the field hunt armed timer 4.
  EXPECT_EQ(console.TimerPeriod(ConsoleTimer::ReturnToCity), 10'000u);
}

// The virtual times of the lines that report a vanished game window.
std::vector<int64_t> GoneLineTimes(ConsoleModel& console) {
  std::vector<int64_t> times;
  for (const LoggedLine& line : console.Lines())
    if (line.text.find(kGameWindowGoneLine) != std::string::npos) times.push_back(line.ms);
  return times;
}

TEST_F(RunControl, AVanishedGameWindowThatNeverReturnsIsSearchedForOnce) {
  CheckAllTasks(true);
  PlayScriptedGame(500);
  engine.start_stop();
  EXPECT_EQ(services.searches, 1);  // the start click's own search
  Advance(30'000);
  EXPECT_TRUE(GoneLineTimes(console).empty()) << "the window is alive";
  EXPECT_EQ(services.searches, 1);

  // The search clears the stored window and shows itself in the title for
  // as long as it finds nothing.
  services.onSearch = [this] {
    services.gameWindowGone = false;
    console.SetTitle("Lumo游戏浏览器Oriel辅助正在寻找游戏>");
  };
  services.gameWindowGone = true;
  const int64_t goneAt = Now();
  const size_t runsBefore = TotalRuns();
  Advance(600'000);

  const std::vector<int64_t> lines = GoneLineTimes(console);
  ASSERT_EQ(lines.size(), 1u);
  // Within one dispatcher period (the longest is 2000 ms).
  EXPECT_LE(lines[0] - goneAt, 2000);
  EXPECT_EQ(console.Lines().back().text.find("[8:"), 0u) << "a clock line";
  EXPECT_EQ(services.searches, 2);
  // The chain goes on meanwhile: every task keeps being entered.
  EXPECT_GT(TotalRuns(), runsBefore + 50);
  EXPECT_EQ(console.Text("按钮1"), "停止");
}

TEST_F(RunControl, AGameWindowThatKeepsVanishingIsSearchedForAtMostEveryTenSeconds) {
  CheckAllTasks(true);
  PlayScriptedGame(500);
  engine.start_stop();
  // Each search finds a window that is gone again at once, and ends.
  services.onSearch = [this] { services.gameWindowGone = true; };
  services.gameWindowGone = true;
  Advance(60'000);
  const std::vector<int64_t> lines = GoneLineTimes(console);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_LE(lines.size(), 6u);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GE(lines[i] - lines[i - 1], 10'000) << i;
    EXPECT_LE(lines[i] - lines[i - 1], 12'000) << i;  // the next dispatcher cycle
  }
  EXPECT_EQ(services.searches, 1 + int(lines.size()));

  // Found alive: nothing more.
  services.onSearch = [this] { services.gameWindowGone = false; };
  Advance(12'000);
  const size_t settled = GoneLineTimes(console).size();
  Advance(120'000);
  EXPECT_EQ(GoneLineTimes(console).size(), settled);

  // A stopped run does not search.
  engine.start_stop();
  const int searches = services.searches;  // the stop click's own search
  services.gameWindowGone = true;
  Advance(60'000);
  EXPECT_EQ(GoneLineTimes(console).size(), settled);
  EXPECT_EQ(services.searches, searches);
}

TEST_F(RunControl, TimerTicksStartTheirHandlersUntilStopped) {
  CheckAllTasks(false);
  console.SetChecked("选择框2", true);  // build_step 1 has no routine: the chain idles
  int side = 0, schedule = 0;
  engine.handlers().side_tick = [&] { ++side; };
  engine.handlers().check_schedule = [&] { ++schedule; };
  engine.start_stop();
  Advance(9'600);
  EXPECT_EQ(side, 12);
  EXPECT_EQ(schedule, 3);
  // The dispatcher, two timers and one thread per handled tick.
  EXPECT_EQ(runtime->ThreadsStarted(), 3 + 12 + 3);
  engine.start_stop();
  Advance(10'000);
  EXPECT_EQ(side, 12);
  EXPECT_EQ(schedule, 3);
  EXPECT_EQ(runtime->LiveThreads(), 0);
}

// A meter that counts each call to its slot and runs it, and each skip.
struct CountingMeter : StepMeter {
  std::map<int, int> calls;
  std::map<int, int> skips;
  void Run(int slot, const std::function<void()>& work) override {
    ++calls[slot];
    work();
  }
  void Skip(int slot) override { ++skips[slot]; }
};

TEST_F(RunControl, AStepMeterCountsEveryStepCallAndTickToItsTaskOrTimer) {
  CheckAllTasks(false);
  console.SetChecked("选择框2", true);
  int steps = 0, side = 0, schedule = 0;
  // build_step 1 runs every building cycle (1600 ms) and stays 1.
  TaskAt(0).ReplaceRoutine(1, [&] { ++steps; });
  engine.handlers().side_tick = [&] { ++side; };
  engine.handlers().check_schedule = [&] { ++schedule; };
  CountingMeter meter;
  engine.SetStepMeter(&meter);
  engine.start_stop();
  Advance(9'600);
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(side, 12);
  EXPECT_EQ(schedule, 3);
  const std::map<int, int> expected = {{0, 6}, {kSideTickSlot, 12}, {kScheduleTickSlot, 3}};
  EXPECT_EQ(meter.calls, expected);
  // Still one thread per call: the meter runs on the call's own thread.
  EXPECT_EQ(runtime->ThreadsStarted(), 3 + 6 + 12 + 3);
  engine.start_stop();
}

// A step or a timer handler that takes longer than its period (a slow
// machine) is never called twice at once: the cycles and ticks that find it
// running start nothing and are counted as skipped. One that ends within its
// period is called at every cycle, as always.
TEST(OneCallAtATime, ACycleOrTickThatFindsTheLastCallRunningStartsNothing) {
  struct Case {
    unsigned stepMs, tickMs;
    std::vector<int64_t> stepStarts, tickStarts;
    int stepSkips, tickSkips;
  } const cases[] = {
      // Building cycles every 1600 ms, timer 11 every 800 ms, for 15 s.
      {1500, 700,
       {1600, 3200, 4800, 6400, 8000, 9600, 11200, 12800, 14400},
       {800, 1600, 2400, 3200, 4000, 4800, 5600, 6400, 7200, 8000, 8800, 9600, 10400, 11200,
        12000, 12800, 13600, 14400},
       0, 0},
      {4000, 1000,
       {1600, 6400, 11200},
       {800, 2400, 4000, 5600, 7200, 8800, 10400, 12000, 13600},
       6, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepMs);
    EngineFixture f;
    f.CheckAllTasks(false);
    f.console.SetChecked("选择框2", true);
    struct Calls {
      std::vector<int64_t> starts;
      int running = 0, peak = 0;  // calls at once
    } step, tick;
    auto slow = [&](Calls& calls, unsigned ms) {
      calls.starts.push_back(f.Now());
      calls.peak = std::max(calls.peak, ++calls.running);
      f.runtime->Sleep(ms);
      --calls.running;
    };
    // build_step 1 stays 1: the dispatcher calls it at every cycle.
    f.TaskAt(0).ReplaceRoutine(1, [&] { slow(step, c.stepMs); });
    f.engine.handlers().side_tick = [&] { slow(tick, c.tickMs); };
    CountingMeter meter;
    f.engine.SetStepMeter(&meter);
    DayJournal journal(*f.runtime);
    f.engine.SetJournal(&journal);
    f.engine.start_stop();
    f.Advance(15'000);
    f.engine.start_stop();
    f.Advance(5'000);  // the last calls end

    EXPECT_EQ(step.starts, c.stepStarts);
    EXPECT_EQ(tick.starts, c.tickStarts);
    EXPECT_EQ(step.peak, 1);
    EXPECT_EQ(tick.peak, 1);
    EXPECT_EQ(meter.skips[0], c.stepSkips);
    EXPECT_EQ(meter.skips[kSideTickSlot], c.tickSkips);
    const DaySteps steps = journal.Steps(DateKey(f.runtime->LocalNow()));
    EXPECT_EQ(steps.calls[0], static_cast<int64_t>(c.stepStarts.size()));
    EXPECT_EQ(steps.skips[0], c.stepSkips);
    EXPECT_EQ(f.runtime->LiveThreads(), 0);
  }
}

TEST_F(RunControl, AbsentTimerHandlersStartNothing) {
  CheckAllTasks(false);
  console.SetChecked("选择框2", true);
  engine.start_stop();
  Advance(9'600);
  EXPECT_EQ(runtime->ThreadsStarted(), 3);
}

TEST_F(RunControl, StopInTheMiddleOfATaskEndsItsDispatcherWithinOnePeriod) {
  CheckAllTasks(true);
  TaskAt(0).ReplaceRoutine(1, [this] {
    Record(0, 1);
    StepOf(0).store(2);
  });
  TaskAt(0).ReplaceRoutine(2, [this] { Record(0, 2); });  // never finds its template
  engine.start_stop();
  Advance(5'000);
  EXPECT_EQ(((runs[{0, 2}])), (std::vector<int64_t>{3'200, 4'800}));
  engine.start_stop();
  EXPECT_EQ(console.LineTexts().back(), "[8:0]挂机停止");
  EXPECT_EQ(console.Text("按钮1"), "开始");
  for (ConsoleTimer t : {ConsoleTimer::SideDuty, ConsoleTimer::BossClock, ConsoleTimer::ReturnToCity})
    EXPECT_EQ(console.TimerPeriod(t), 0u);
  EXPECT_EQ(StepOf(0).load(), 2);  // step variables keep their values
  Advance(1'600);
  Advance(3'000);  // the timers' last sleeps end too
  EXPECT_EQ((runs[{0, 2}]).size(), 2u);
  EXPECT_EQ(runtime->LiveThreads(), 0);

  // A new start begins again with the building task.
  const size_t before = console.Lines().size();
  engine.start_stop();
  EXPECT_EQ(console.LineTexts().at(before), "[8:0]升级城市运行中");
  Advance(1'600);
  EXPECT_EQ((runs[{0, 1}]).size(), 2u);
  EXPECT_EQ((runs[{0, 1}]).back(), Now());
}

TEST_F(RunControl, QuickStopAndStartLeavesOneChain) {
  CheckAllTasks(true);
  TaskAt(0).ReplaceRoutine(1, [this] {
    Record(0, 1);
    StepOf(0).store(2);
  });
  TaskAt(0).ReplaceRoutine(2, [this] { Record(0, 2); });
  engine.start_stop();
  Advance(5'000);
  engine.start_stop();
  Advance(100);
  engine.start_stop();  // the first run's dispatcher is still asleep
  runs.clear();
  Advance(16'000);
  EXPECT_EQ((runs[{0, 1}]), std::vector<int64_t>{6'700});
  std::vector<int64_t> expected;
  for (int64_t t = 8'300; t <= 21'100; t += 1'600) expected.push_back(t);
  EXPECT_EQ(((runs[{0, 2}])), expected);
}

TEST_F(RunControl, StopWorksEvenWhenTheGameWindowIsNotKnownAtThatMoment) {
  engine.start_stop();
  services.gameWindowKnown = false;  // the search started by this click cleared it
  engine.start_stop();
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(console.Text("按钮1"), "开始");
  EXPECT_EQ(console.LineTexts().back(), "[8:0]挂机停止");
}

TEST_F(RunControl, LockDisablesTheGameWindowWhileRunning) {
  for (bool lock : {true, false}) {
    EngineFixture f;
    f.console.SetChecked("选择框30", lock);
    f.engine.start_stop();
    EXPECT_EQ(f.services.enables, lock ? std::vector<bool>{false} : std::vector<bool>{});
    f.engine.start_stop();
    EXPECT_EQ(f.services.enables.back(), true);
  }
}

// The browser reloaded the game: the window found again is locked as well,
// within a dispatcher's period, while "锁屏" is ticked; never after the stop.
TEST_F(RunControl, AGameWindowFoundAgainIsLockedAgain) {
  for (bool lock : {true, false}) {
    EngineFixture f;
    f.CheckAllTasks(false);
    f.console.SetChecked("选择框2", true);  // build_step 1 has no routine: the chain idles
    f.console.SetChecked("选择框30", lock);
    f.engine.start_stop();
    f.Advance(5'000);
    EXPECT_EQ(f.services.enables, lock ? std::vector<bool>{false} : std::vector<bool>{});
    f.services.gameWindowLocked = false;  // a new, enabled game window
    f.Advance(1'600);
    EXPECT_EQ(f.services.enables, lock ? (std::vector<bool>{false, false}) : std::vector<bool>{});
    f.engine.start_stop();
    f.services.gameWindowLocked = false;
    f.Advance(5'000);
    EXPECT_EQ(f.services.enables.size(), lock ? 3u : 1u);
    EXPECT_EQ(f.services.enables.back(), true);
  }
}

TEST_F(RunControl, ParkRunsOnlyDoNothingUntilReleaseHandsOn) {
  CheckAllTasks(true);
  PlayScriptedGame(500);
  engine.start_stop();
  Advance(4'000);  // building steps 1 and 2 done
  EXPECT_EQ(StepOf(0).load(), 3);
  engine.ParkTasks();
  const TaskStep parked[] = {8, 6, 10, 6, 5, 6, 23, 8, 9, 12, 16};
  ASSERT_EQ(std::size(parked), TaskTable().size());
  for (int task = 0; task < static_cast<int>(std::size(parked)); ++task)
    EXPECT_EQ(StepOf(task).load(), parked[task]);

  const size_t runsBefore = TotalRuns();
  const int64_t startedBefore = runtime->ThreadsStarted();
  Advance(16'000);
  EXPECT_EQ(TotalRuns(), runsBefore);
  EXPECT_EQ(runtime->ThreadsStarted() - startedBefore, 10);  // one do_nothing per cycle
  EXPECT_EQ(console.Lines().size(), 1u);

  engine.ReleaseTasks();
  const TaskStep release[] = {7, 5, 9, 5, 3, 5, 20, 6, 8, 10, 14};
  for (int task = 0; task < static_cast<int>(std::size(release)); ++task)
    EXPECT_EQ(StepOf(task).load(), release[task]);
  Advance(1'600);
  ASSERT_EQ(console.Lines().size(), 2u);
  EXPECT_EQ(console.Lines()[1].text, "[8:0]征收中");
}

TEST_F(RunControl, RunsRepeatExactly) {
  auto run = [] {
    EngineFixture f;
    f.CheckAllTasks(true);
    f.PlayScriptedGame(750);  // overlaps the field hunt's 700 ms period
    int ticks = 0;
    f.engine.handlers().side_tick = [&] { ++ticks; f.runtime->Sleep(1'000); };
    f.engine.start_stop();
    f.Advance(600'000);
    std::vector<std::string> trace = f.console.LineTexts();
    for (auto& r : f.runs)
      for (int64_t t : r.second)
        trace.push_back(std::to_string(r.first.first) + "/" + std::to_string(r.first.second) + "@" +
                        std::to_string(t));
    trace.push_back(std::to_string(ticks) + " " + std::to_string(f.runtime->PeakLiveThreads()));
    return trace;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace lumo
