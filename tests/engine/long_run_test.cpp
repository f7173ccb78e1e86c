// A simulated day of the whole chain with every task checked, against a
// scripted game in which every step succeeds. Prints its figures; asserts
// counts, never wall time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "engine_fixture.h"

namespace lumo {
namespace {

TEST(LongRun, TwentyFourSimulatedHoursOfTheWholeChain) {
  const auto wallStart = std::chrono::steady_clock::now();
  EngineFixture f;
  f.CheckAllTasks(true);
  f.PlayScriptedGame(500);
  int side = 0, schedule = 0, returns = 0;
  f.engine.handlers().side_tick = [&] { ++side; };
  f.engine.handlers().check_schedule = [&] { ++schedule; };
  f.engine.handlers().return_timer_check = [&] { ++returns; };
  f.engine.start_stop();

  constexpr int64_t kHour = 3'600'000;
  f.Advance(kHour);
  const int firstHourPeak = f.runtime->PeakLiveThreads();
  f.runtime->ResetPeak();
  f.Advance(22 * kHour);
  f.runtime->ResetPeak();
  f.Advance(kHour);
  const int lastHourPeak = f.runtime->PeakLiveThreads();

  std::map<std::string, int> entries;
  for (const std::string& line : f.console.LineTexts()) ++entries[line.substr(line.find(']'))];
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("24 simulated hours: %.2f s wall time, %d laps, peak live threads %d (first hour) "
              "/ %d (last hour), %lld threads started, %d real threads\n",
              wall, entries["]升级城市开始运行"], firstHourPeak, lastHourPeak,
              static_cast<long long>(f.runtime->ThreadsStarted()), f.runtime->RealThreads());

  // A lap walks every routine step once, one period each, plus one period per
  // task to hand over: 126.2 s, so 684 whole laps in a day, and the last
  // 79.2 s reach the farm.
  EXPECT_EQ(entries["]升级城市开始运行"], 684);
  EXPECT_EQ(entries["]升级城市运行中"], 1);
  for (const char* line : {"]征收中", "]升级科技中", "]竞技中", "]招兵中", "]查看申请好友中",
                           "]悬赏任务中", "]农场运行中"})
    EXPECT_EQ(entries[line], 685) << line;
  for (const char* line : {"]地下迷宫运行中", "]野外金矿运行中", "]野外刷怪开始运行"})
    EXPECT_EQ(entries[line], 684) << line;
  EXPECT_EQ(f.console.Text("按钮1"), "停止");

  // Nothing got stuck: every routine step ran once per lap it was reached in.
  for (const auto& run : f.runs) EXPECT_GE(run.second.size(), 684u);

  EXPECT_EQ(side, 108'000);
  EXPECT_EQ(schedule, 28'800);
  // Timer 4 restarts at every field hunt entry: 12 ticks per lap, 8 after the
  // last entry.
  EXPECT_EQ(returns, 683 * 12 + 8);

  // Live threads: three timers (and a re-armed one's last sleep), a dispatcher
  // and its successor, one step routine and handler ticks due together.
  EXPECT_LE(firstHourPeak, 9);
  EXPECT_LE(lastHourPeak, firstHourPeak);
  EXPECT_LE(f.runtime->LiveThreads(), 9);
}

}  // namespace
}  // namespace lumo
