// A simulated day of the whole task chain with every routine plugged in, in
// a scripted world where each of the eleven tasks has work on every lap.
// Prints its figures; asserts counts, never wall time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/run_control.h"
#include "engine/task.h"
#include "routine_fixture.h"
#include "routines/field_hunt.h"
#include "routines/tech_queue.h"
#include "scripted_world.h"

namespace lumo_test {
namespace {

constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;
// The fixture's clock reads 0 at 8:00:00; the run starts at 8:07:30.
constexpr int64_t kClockZeroMs = 8 * kHour;
constexpr int64_t kRunStartMs = 7 * kMinute + 30'000;

// What every lap logs after its first line ("]升级城市运行中" for the run's
// first lap, "]升级城市开始运行" for the others), task by task.
const std::vector<std::string> kLapLog = {
    "]建筑成立启动升级",
    "]征收中",
    "]升级科技中", "]成功把兵种生命升级",
    "]竞技中", "]竞技开始",
    "]招兵中", "]招募了一批士兵", "]招募了一批士兵",
    "]查看申请好友中", "]处理好友申请", "]完成日常任务",
    "]悬赏任务中", "]扫描任务都已做过_此轮悬赏结束_特别提示：10分钟扫描1轮",
    "]农场运行中", "]收获光晶*1", "]收获农作物*1",
    "]地下迷宫运行中", "]完成迷宫扫荡",
    "]野外金矿运行中", "]锁定英雄位置", "]发现金矿", "]攻击怪物坐标", "]发现金矿",
    "]目前的金矿是满的",
    // The lock step waits 800 ms, longer than the hunt's 700 ms period: the
    // cycle that finds it still running starts no second call.
    "]野外刷怪开始运行", "]锁定英雄位置", "]发现野外怪兽", "]确定怪物坐标",
    "]攻击怪物*1",
    "        回去做其他任务", "        处理多余窗口",
};
// The lines a lap writes once its hunt has ended.
constexpr size_t kReturnLines = 2;

// A line without its clock or date-time text.
std::string Message(const std::string& line) {
  const size_t spaces = line.find("        ");
  if (spaces != std::string::npos) return line.substr(spaces);
  const size_t bracket = line.find(']');
  return bracket == std::string::npos ? line : line.substr(bracket);
}

// How many leading entries two lists share.
size_t SamePrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// One entry a line, which a failed comparison shows as a diff.
std::string Lines(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& entry : list) text += entry + "\n";
  return text;
}

// The entries around `at`, for a failure message.
std::string Around(const std::vector<std::string>& list, size_t at) {
  std::string text;
  for (size_t i = at < 3 ? 0 : at - 3; i < list.size() && i < at + 4; ++i)
    text += (i == at ? "[" : " ") + list[i] + (i == at ? "]" : " ");
  return text;
}

struct Lap {
  int64_t startMs;
  int64_t huntMs;  // when the field hunt was entered; 0 before
  std::vector<std::string> log;
};

class WholeDayTest : public RoutineFixture {
 protected:
  // Runs the clock for `ms` a minute at a time. The game's record of input
  // is read and dropped each minute (the hunt's sweep alone makes some
  // half a million actions a day): what stays is the road, each screen
  // named once per visit, and the skill presses.
  void Run(int64_t ms) {
    for (int64_t done = 0; done < ms; done += kMinute) {
      Advance(kMinute);
      for (const GameAction& a : game.Actions()) {
        if (route.empty() || route.back() != a.screen) route.push_back(a.screen);
        skillPresses += a.kind == GameAction::kKey && a.key == kWorldSkillKey;
      }
      game.ClearActions();
    }
  }

  // The log cut into laps at each building task's entry.
  std::vector<Lap> Laps() {
    std::vector<Lap> laps;
    for (const lumo::LoggedLine& line : console.Lines()) {
      const std::string message = Message(line.text);
      if (message == lumo::kChainStartLine || message == lumo::BuildTask::kRow.entryLine) {
        laps.push_back(Lap{line.ms, 0, {}});
      } else if (!laps.empty()) {
        laps.back().log.push_back(message);
        if (message == lumo::FieldTask::kRow.entryLine) laps.back().huntMs = line.ms;
      }
    }
    return laps;
  }

  std::vector<std::string> route;
  int skillPresses = 0;
};

TEST_F(WholeDayTest, EveryTaskWorksOnEveryLapForTwentyFourHours) {
  const auto wallStart = std::chrono::steady_clock::now();
  AddWholeWorld(game);
  ChooseWorldOptions(console);
  Advance(kRunStartMs);
  std::vector<std::string> allTasks;
  for (const lumo::TaskEntry& task : lumo::TaskTable()) allTasks.push_back(task.checkBox);
  StartRun(allTasks);

  Run(kHour);
  const int firstHourPeak = runtime->PeakLiveThreads();
  runtime->ResetPeak();
  Run(22 * kHour);
  runtime->ResetPeak();
  Run(kHour);
  const int lastHourPeak = runtime->PeakLiveThreads();

  const std::vector<Lap> laps = Laps();
  std::map<std::string, int> lines;
  for (const std::string& text : console.LineTexts()) ++lines[Message(text)];
  std::string perTask;
  for (lumo::Task* task : engine.chain()) {
    const lumo::ChainRow& row = task->row();
    const int entries = lines[row.entryLine] + (task == engine.chain().front() ? lines[lumo::kChainStartLine] : 0);
    perTask += std::string(" ") + row.stepName + " " + std::to_string(entries);
  }
  int64_t longestBeforeHunt = 0;
  for (const Lap& lap : laps)
    longestBeforeHunt = std::max(longestBeforeHunt, lap.huntMs - lap.startMs);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("whole day with every routine: %.2f s wall time, %zu laps; entries:%s; "
              "building/technology upgrades %d/%d, kills %d, bounty rounds %d, maze sweeps %d, "
              "full mines %d, skill presses %d; tasks before the hunt up to %.1f s a lap; "
              "peak live threads %d (first hour) / %d (last hour), %lld threads started, "
              "%d real threads\n",
              wall, laps.size(), perTask.c_str(), lines["]建筑成立启动升级"],
              routines->Get<lumo::TechTask>().tech_count[0].load(), routines->Get<lumo::FieldTask>().kill_count.load(),
              lines["]扫描任务都已做过_此轮悬赏结束_特别提示：10分钟扫描1轮"],
              lines["]完成迷宫扫荡"], lines["]目前的金矿是满的"], skillPresses,
              longestBeforeHunt / 1000.0, firstHourPeak, lastHourPeak,
              static_cast<long long>(runtime->ThreadsStarted()), runtime->RealThreads());

  // Laps. The hunt ends at the first tick of the return timer (every 10 s
  // from the hunt's entry) in a minute divisible by 15, so a lap ends a few
  // seconds after the quarter hour that follows its hunt's entry, and the
  // next lap starts there. The tasks before the hunt take a few minutes:
  // less than even the first lap's 7.5 (8:07:30 to 8:15), and more than the
  // one minute that would let a hunt begin in its lap's quarter-hour minute
  // (and end at once). So a lap starts at 8:07:30 and after each of the 96
  // quarter hours from 8:15 to 8:00 the next day; the 97th is in its hunt
  // when the day ends at 8:07:30.
  EXPECT_EQ(laps.size(), 97u);
  for (size_t i = 0; i < laps.size(); ++i) {
    if (laps[i].huntMs == 0) continue;  // a lap that never got there fails below
    EXPECT_GT(laps[i].huntMs - laps[i].startMs, kMinute) << "lap " << i + 1;
    EXPECT_LT(laps[i].huntMs - laps[i].startMs, 7 * kMinute) << "lap " << i + 1;
  }
  EXPECT_EQ(lines[lumo::kChainStartLine], 1);
  EXPECT_EQ(lines["        回去做其他任务"], 96);
  for (size_t i = 1; i < laps.size(); ++i) {
    const int64_t secondOfQuarter = (kClockZeroMs + laps[i].startMs) / 1000 % 900;
    EXPECT_LT(secondOfQuarter, 20) << "lap " << i + 1 << " starts late after its quarter hour";
  }

  // Every task entered, did its work and handed over on every lap, in the
  // chain's order: each whole lap logs the same lines, and the last one all
  // but the return's.
  std::vector<size_t> otherLaps;
  for (size_t i = 0; i < laps.size(); ++i) {
    std::vector<std::string> expected = kLapLog;
    if (i + 1 == laps.size()) expected.resize(expected.size() - kReturnLines);
    if (laps[i].log != expected) otherLaps.push_back(i + 1);
  }
  EXPECT_EQ(otherLaps, std::vector<size_t>{});
  if (!otherLaps.empty()) {
    EXPECT_EQ(Lines(laps[otherLaps[0] - 1].log), Lines(kLapLog)) << "lap " << otherLaps[0];
  }

  // And took the same road through the game's screens: 96 whole laps, then
  // the last one as far as the hunt's sweep.
  const std::vector<std::string> lapRoute = WorldLapRoute();
  std::vector<std::string> dayRoute;
  for (int i = 0; i < 96; ++i) dayRoute.insert(dayRoute.end(), lapRoute.begin(), lapRoute.end());
  dayRoute.insert(dayRoute.end(), lapRoute.begin(), lapRoute.end() - 1);  // up to "hunt-calm"
  const size_t same = SamePrefix(route, dayRoute);
  EXPECT_EQ(same, dayRoute.size()) << "the road leaves the world's laps in lap "
                                   << same / lapRoute.size() + 1 << ": " << Around(route, same)
                                   << " instead of " << Around(dayRoute, same);
  EXPECT_EQ(route.size(), dayRoute.size());

  // The counters the tasks keep across laps: one upgrade and one kill a lap.
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[0], 97);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().kill_count, 97);
  EXPECT_EQ(console.Text("标签1"), "97");
  // Beside the chain: the side cycle pressed the skill on every third tick
  // of its 800 ms timer (36000 in a day), and the clock check kept the
  // schedule's clock labels up to date.
  EXPECT_EQ(skillPresses, 24 * 3600 * 1000 / 800 / 3);
  EXPECT_EQ(console.Text("标签25"), "8");
  EXPECT_EQ(console.Text("标签26"), "7");
  EXPECT_EQ(console.Text(lumo::kStartButton), lumo::kRunRunning);

  // Live threads, at most 11 at one moment: the sleepers of timers 11, 6 and
  // 4 (timer 4 is armed again minutes after it stopped, when its stopped
  // sleeper is long gone), a dispatcher and the successor it starts at a
  // hand-over, two step threads (the hunt's lock step outlasts its 700 ms
  // period; every other step ends within its period), and the ticks of
  // timers 4, 6 and 11 with the side stage the last one starts, all due
  // together. A leak would raise the last hour's peak above the first's.
  EXPECT_LE(firstHourPeak, 11);
  EXPECT_LE(lastHourPeak, firstHourPeak);
  EXPECT_LE(runtime->LiveThreads(), 11);
}

}  // namespace
}  // namespace lumo_test
