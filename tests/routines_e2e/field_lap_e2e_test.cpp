// One lap of the field tasks played by the real assistant on the stand-in's
// field scenario, one launch per console: the gold mine finds a mine after
// its first leg and attacks it, finds a full one and returns; the hunt finds
// a monster, walks up to it, attacks it and waits out the battle, sweeps the
// map until the return-to-city timer ends it at a quarter hour, returns, and
// the chain re-enters the building task. Checked: the log, and every click,
// drag and key the game window received, each drag point by point.
//
// The return waits for the wall clock's next quarter hour. The assistant
// reads its local time through the C runtime, which honours the TZ
// variable, so the test gives the assistant a time zone whose quarter hour
// falls shortly after the hunt has had time for its battle.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console_variant.h"
#include "recognition/search.h"
#include "tests/support/assistant_run.h"
#include "tests/support/input_lines.h"
#include "tests/support/scenario_files.h"
#include "tests/support/scene_targets.h"

namespace {

using lumo::ConsoleVariant;
using lumo::MatchPoint;
using lumo_test::DragLine;
using lumo_test::KeyLine;
using lumo_test::ReadText;
using lumo_test::SceneTarget;
using lumo_test::Search;
using lumo_test::SourcePath;

// How long after the assistant's launch its clock reaches the quarter hour
// that ends the hunt. On this scenario the assistant is ready about a second
// after its launch, the hunt's attack comes some 64 s after the start button
// and its battle is over 4 s later; the rest is margin for a loaded machine.
// The hunt sweeps the empty map meanwhile.
constexpr int kReturnAfterLaunchS = 100;

SceneTarget Text(const char* scene, const char* name, int32_t ink = lumo::kAnyInkColour) {
  return {scene, name, Search::kText, ink};
}
SceneTarget Picture(const char* scene, const char* name) { return {scene, name, Search::kPicture}; }

std::string Click(MatchPoint p, int dx = 0, int dy = 0) {
  return lumo_test::ClickLine(p.x + dx, p.y + dy);
}

// One lap of the sweep from tick 0 in a 1000 x 600 window: drags left on
// ticks 1-28, twelve Down presses (rows 0-19 go down), drags right on ticks
// 30-55, twelve Down presses; every even tick also clicks the map at (529, 406).
std::vector<std::string> SweepLap() {
  std::vector<std::string> lap;
  for (int tick = 1; tick <= 28; ++tick) {
    lap.push_back(DragLine(795, 371, 100, 371));
    if (tick % 2 == 0) lap.push_back(lumo_test::ClickLine(529, 406));
  }
  for (int i = 0; i < 12; ++i) lap.push_back(KeyLine(VK_DOWN));
  for (int tick = 30; tick <= 55; ++tick) {
    lap.push_back(DragLine(100, 271, 795, 271));
    if (tick % 2 == 0) lap.push_back(lumo_test::ClickLine(529, 406));
  }
  for (int i = 0; i < 12; ++i) lap.push_back(KeyLine(VK_DOWN));
  return lap;
}

// Compares a part of the input.
void ExpectPart(const char* part, const std::vector<std::string>& expected,
                const std::vector<std::string>& received) {
  const std::string difference = lumo_test::InputDifference(expected, received);
  if (!difference.empty()) ADD_FAILURE() << part << ": " << difference;
}

// ---------------------------------------------------------------------------

// A log line's message: a clock line's text from its "]", a date-time
// line's from its eight spaces; "other: " and the line otherwise.
std::string Message(const std::string& line) {
  if (!line.empty() && line[0] == '[') {
    const size_t end = line.find(']');
    if (end != std::string::npos) return line.substr(end);
  }
  const size_t spaces = line.find("        ");
  if (spaces != std::string::npos && line.find("年") < spaces) return line.substr(spaces);
  return "other: " + line;
}

// The minute of a date-time line ("...10时15分..."); 0 when the text leaves
// the minutes out (a full hour), -1 when it is no date-time line.
int DateTimeMinute(const std::string& line) {
  const size_t hour = line.find("时");
  if (hour == std::string::npos) return -1;
  size_t i = hour + std::string("时").size();
  int minute = 0;
  bool digits = false;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    minute = minute * 10 + (line[i++] - '0');
    digits = true;
  }
  return digits && line.compare(i, std::string("分").size(), "分") == 0 ? minute : 0;
}

struct Console {
  const wchar_t* reportedVersion;
  ConsoleVariant variant;
  const char* name;
};

void PrintTo(const Console& console, std::ostream* out) { *out << console.name << " console"; }

class FieldLapE2E : public ::testing::TestWithParam<Console> {};

TEST_P(FieldLapE2E, GoldMineThenHuntThenReturnReEntersTheBuildingTask) {
  const Console& console = GetParam();
  const bool win7 = console.variant == ConsoleVariant::Win7;
  const std::string scenario = ReadText(SourcePath("standin/scenes/field.scn"));
  ASSERT_FALSE(scenario.empty()) << "cannot read standin/scenes/field.scn";

  const SceneTarget cityEdge = Picture("city", "pic_maze_edge_a");
  const SceneTarget heroA = Picture("map", "pic_hero_button_a");
  const SceneTarget mine = Text("map-mine", "txt_gold_mine", 0xF6FF);
  const SceneTarget attackWide = Text("mine-panel", "txt_attack_wide");
  const SceneTarget goldDialog = Text("home-dialog", "txt_confirm_do_you");
  const SceneTarget city2Edge = Picture("city2", "pic_maze_edge_a");
  const SceneTarget heroB = Picture("hunt-map", "pic_hero_button_b");
  const SceneTarget monster = Text("hunt-monster", "txt_possessive_char", 0x400FF);
  const SceneTarget attack = Text("hunt-marked", "txt_attack");
  const SceneTarget arrow = Picture("battle", "pic_field_left_arrow");
  // The WIN7+ console reads the hunt's return dialog from one capture.
  const SceneTarget huntDialog{"home-dialog2", "txt_confirm_do_you", Search::kOneCaptureText};
  std::map<std::string, MatchPoint> at =
      lumo_test::FindSceneTargets(console.variant, scenario,
                                  {cityEdge, heroA, mine, attackWide, goldDialog, city2Edge, heroB,
                                   monster, attack, arrow, huntDialog});
  if (HasFailure()) return;
  auto P = [&at](const SceneTarget& t) { return at[lumo_test::TargetKey(t)]; };
  const std::vector<std::string> back = {KeyLine(VK_ESCAPE), KeyLine(VK_ESCAPE), KeyLine(VK_ESCAPE),
                                         KeyLine('Q'), Click(P(huntDialog), -23, 53)};

  lumo_test::ReportedWindowsVersion version(console.reportedVersion);
  ASSERT_TRUE(version.ok());
  lumo_test::StandInOptions standIn;
  standIn.scenario = scenario;
  standIn.win7Console = win7;
  lumo_test::AssistantOptions options;
  // 升级建筑, 野外金矿, 野外挂战魂; 回城时间 15分钟.
  options.checked = {"选择框2", "选择框20", "选择框3"};
  options.combos["组合框7"] = 0;

  const DWORD launched = GetTickCount();
  SetEnvironmentVariableW(L"TZ", lumo_test::QuarterHourTimeZone(kReturnAfterLaunchS).c_str());
  lumo_test::AssistantRun run;
  const bool started = run.Start(standIn, options);
  SetEnvironmentVariableW(L"TZ", nullptr);
  ASSERT_TRUE(started);

  const size_t before = run.LogLines().size();
  const DWORD pressed = GetTickCount();
  run.PressStart();
  const bool battled = run.WaitForLogLine("]攻击怪物*1", (kReturnAfterLaunchS + 60) * 1000);
  const DWORD battle = GetTickCount();
  const bool handedOver = run.WaitForLogLine("]升级城市开始运行", 120000);
  // The return's last click may still be on its way when the hand-over shows.
  std::vector<std::string> received;
  lumo_test::WaitUntil(
      [&] {
        received = lumo_test::InputLines(run.standIn().Messages());
        return received.size() >= back.size() &&
               std::equal(back.begin(), back.end(), received.end() - long(back.size()));
      },
      5000);
  const std::vector<std::string> lines = run.LogLines();
  std::printf("%s console: start %.1f s after launch; attack %.1f s and hand-over %.1f s after "
              "the start button; the quarter hour came %.1f s after launch\n",
              console.name, (pressed - launched) / 1000.0, (battle - pressed) / 1000.0,
              (GetTickCount() - pressed) / 1000.0, double(kReturnAfterLaunchS));
  ASSERT_TRUE(battled) << "no attack in the hunt";
  ASSERT_TRUE(handedOver) << "no hand-over back to the building task";

  // The log from the start button on; the game window search's size report
  // comes at a time of its own and is left out.
  std::vector<std::string> log;
  std::string returnLine;
  for (size_t i = before; i < lines.size(); ++i) {
    const std::string message = Message(lines[i]);
    if (message.find("游戏窗口") != std::string::npos) continue;
    if (message == "        回去做其他任务") returnLine = lines[i];
    log.push_back(message);
  }
  // The hunt's lock step waits 800 ms, longer than the task's 700 ms period:
  // the cycle that finds it still running starts no second call, so it logs
  // once and clicks the hero button once.
  const std::string kLock = "]锁定英雄位置";
  const std::vector<std::string> expectedLog = {
      "]升级城市运行中", "]野外金矿运行中", kLock, "]发现金矿", "]攻击怪物坐标", "]发现金矿",
      "]目前的金矿是满的", "]野外刷怪开始运行", kLock, "]发现野外怪兽", "]确定怪物坐标",
      "]攻击怪物*1", "        回去做其他任务", "        处理多余窗口", "]升级城市开始运行"};
  EXPECT_EQ(log, expectedLog);
  const int returnMinute = DateTimeMinute(returnLine);
  EXPECT_TRUE(returnMinute >= 0 && returnMinute % 15 == 0) << returnLine;

  // The input, part by part.
  std::vector<std::string> gold = {Click(P(cityEdge)), Click(P(heroA))};
  for (int i = 0; i < 6; ++i) gold.push_back(DragLine(613, 157, 613, 515));
  const std::vector<std::string> goldRest = {
      DragLine(100, 323, 795, 323), Click(P(mine)),      Click(P(attackWide)),
      DragLine(613, 157, 613, 515), KeyLine(VK_ESCAPE),  KeyLine(VK_ESCAPE),
      KeyLine(VK_ESCAPE),           KeyLine('Q'),        Click(P(goldDialog), -23, 53)};
  gold.insert(gold.end(), goldRest.begin(), goldRest.end());
  std::vector<std::string> hunt = {Click(P(city2Edge)), Click(P(heroB))};
  const std::vector<std::string> huntRest = {DragLine(795, 371, 100, 371), Click(P(monster), 14, 95),
                                             Click(P(attack)), Click(P(arrow))};
  hunt.insert(hunt.end(), huntRest.begin(), huntRest.end());

  const size_t huntFrom = gold.size(), sweepFrom = gold.size() + hunt.size();
  ASSERT_GE(received.size(), sweepFrom + back.size()) << "too little input";
  ExpectPart("gold mine", gold,
             std::vector<std::string>(received.begin(), received.begin() + long(huntFrom)));
  ExpectPart("hunt", hunt,
             std::vector<std::string>(received.begin() + long(huntFrom),
                                      received.begin() + long(sweepFrom)));
  ExpectPart("return", back, std::vector<std::string>(received.end() - long(back.size()), received.end()));
  // The sweep after the battle goes on from its second tick until the return.
  const std::vector<std::string> sweep(received.begin() + long(sweepFrom),
                                       received.end() - long(back.size()));
  std::vector<std::string> laps = SweepLap();
  const std::vector<std::string> more = SweepLap();
  laps.insert(laps.end(), more.begin(), more.end());
  laps.erase(laps.begin());
  ASSERT_LE(sweep.size(), laps.size());
  ExpectPart("sweep", std::vector<std::string>(laps.begin(), laps.begin() + long(sweep.size())), sweep);
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, FieldLapE2E,
                         ::testing::Values(Console{L"winxp64", ConsoleVariant::XP, "XP"},
                                           Console{L"win7", ConsoleVariant::Win7, "WIN7+"}),
                         [](const ::testing::TestParamInfo<Console>& info) {
                           return std::string(info.param.variant == ConsoleVariant::XP ? "Xp"
                                                                                        : "Win7");
                         });

}  // namespace
