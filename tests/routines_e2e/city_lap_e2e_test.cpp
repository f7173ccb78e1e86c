// One lap of the six city tasks played by the real assistant on the
// stand-in's city scenario, on both consoles: the log lines of the lap, and
// every click, drag and key the game window received, in order, each at the
// point where the console's own search finds its template on the screen the
// assistant saw at that moment.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/console_layout.h"
#include "platform/console_variant.h"
#include "platform/text_conversion_win32.h"
#include "recognition/search.h"
#include "tests/support/assistant_run.h"
#include "tests/support/expected_input.h"
#include "tests/support/input_lines.h"
#include "tests/support/scenario_files.h"
#include "tests/support/scene_targets.h"

namespace {

using lumo::ConsoleVariant;
using lumo_test::ReadText;
using lumo_test::SceneTarget;
using lumo_test::Search;
using lumo_test::SourcePath;

// ---------------------------------------------------------------------------
// What the lap must produce.

// Every clock line of the lap after its "[h:m", from the start button to the
// hand-over to the bounty task.
const char* const kLapLog[] = {
    "]升级城市运行中",   "]建筑成立启动升级", "]征收中",
    "]升级科技中",       "]成功把兵种生命升级", "]竞技中",
    "]竞技开始",         "]招兵中",           "]招募了一批士兵",
    "]招募了一批士兵",   "]招募了一批士兵",   "]查看申请好友中",
    "]处理好友申请",     "]完成日常任务",     "]悬赏任务中",
};
const char kHandOver[] = "]悬赏任务中";
// The game window search's report of the stand-in's game window.
const char kWidthLine[] = "]游戏窗口宽为：1000";
const char kHeightLine[] = "]游戏窗口高为：600";
const char kBoundLine[] = "]已绑定游戏窗口：Lumo游戏浏览器";

constexpr int32_t kNoticeGreen = 0x25EF04;  // queue notices, 可征收, 可挑战
constexpr int32_t kHandInGreen = 0x25DB7E;  // 交

SceneTarget Text(const char* scene, const char* name, int32_t ink = lumo::kAnyInkColour) {
  return {scene, name, Search::kText, ink};
}
// The building and tax steps search, on WIN7+, in the one capture of their call.
SceneTarget CityText(const char* scene, const char* name, int32_t ink = lumo::kAnyInkColour) {
  return {scene, name, Search::kOneCaptureText, ink};
}
SceneTarget Picture(const char* scene, const char* name) { return {scene, name, Search::kPicture}; }
SceneTarget TechName(const char* scene, const char* text) {
  return {scene, text, Search::kRenderedText};
}

using lumo_test::InputAction;
using lumo_test::InputRow;

// One input of a task: the action at P + (dx, dy), P being where the target
// is found on the scene shown at that moment.
InputRow Input(const char* task, InputAction action, SceneTarget target, int32_t dx, int32_t dy) {
  InputRow row = lumo_test::ClickAt(target, dx, dy);
  row.action = action;
  row.note = task;
  return row;
}
InputRow Click(const char* task, SceneTarget target, int32_t dx = 0, int32_t dy = 0) {
  return Input(task, InputAction::kClick, target, dx, dy);
}
InputRow LeftDown(const char* task, SceneTarget target, int32_t dx, int32_t dy) {
  return Input(task, InputAction::kLeftDown, target, dx, dy);
}
InputRow HeldMove(const char* task, SceneTarget target, int32_t dx, int32_t dy) {
  return Input(task, InputAction::kHeldMove, target, dx, dy);
}
InputRow Esc(const char* task) {
  InputRow row = lumo_test::KeyRow(VK_ESCAPE);
  row.note = task;
  return row;
}

// The lap on city.scn, task by task.
const std::vector<InputRow>& CityLap() {
  static const std::vector<InputRow> rows = {
      // Building: 内政厅 and 兵营 are built (label, then the panel's upgrade
      // button, Esc); 仓库, 民居 and 神学院 are not on the map.
      Click("building", CityText("city", "txt_interior_hall")),
      Click("building", CityText("hall", "txt_time_required"), 257, -26),
      Esc("building"),
      Click("building", CityText("city", "txt_barracks")),
      Click("building", CityText("barracks", "txt_time_required"), 177, -26),
      Esc("building"),
      // Tax: the levy notice, the levy button, Esc until the panel is gone.
      Click("tax", CityText("city", "txt_can_levy", kNoticeGreen)),
      Click("tax", CityText("levy", "txt_time_required"), 218, 247),
      Esc("tax"),
      // Technology: the queue notice, 兵种生命's upgrade button, Esc.
      Click("technology", Text("city", "txt_tech_queue_waiting", kNoticeGreen)),
      Click("technology", TechName("research", "兵种生命"), 0, 46),
      Esc("technology"),
      // Arena: the challenge notice, the drag, five calls of the challenge
      // controls, Esc at the fifth on the cooldown notice.
      Click("arena", Text("city", "txt_can_challenge", kNoticeGreen)),
      LeftDown("arena", Text("colosseum", "txt_colosseum_title"), 80, 187),
      HeldMove("arena", Text("colosseum", "txt_colosseum_title"), 80, 197),
      Click("arena", Text("colosseum", "txt_colosseum_title"), 80, 197),
      Click("arena", Picture("colosseum", "pic_colosseum_token_icon")),
      Click("arena", Picture("colosseum", "pic_colosseum_side_strip")),
      Click("arena", Picture("colosseum", "pic_colosseum_token_icon")),
      Click("arena", Picture("colosseum", "pic_colosseum_side_strip")),
      Click("arena", Picture("colosseum", "pic_colosseum_token_icon")),
      Click("arena", Picture("colosseum", "pic_colosseum_side_strip")),
      Click("arena", Picture("colosseum", "pic_colosseum_token_icon")),
      Click("arena", Picture("colosseum", "pic_colosseum_side_strip")),
      Click("arena", Picture("colosseum", "pic_colosseum_token_icon")),
      Click("arena", Picture("colosseum", "pic_colosseum_side_strip")),
      Esc("arena"),
      // Recruitment: the entry, three calls of 确定 then 招募, the
      // replenishment dialog's button.
      Click("recruitment", Text("city", "txt_recruit_entry")),
      Click("recruitment", Text("recruit", "txt_ok_button")),
      Click("recruitment", Text("recruit", "txt_recruit_button")),
      Click("recruitment", Text("recruit", "txt_ok_button")),
      Click("recruitment", Text("recruit", "txt_recruit_button")),
      Click("recruitment", Text("recruit", "txt_ok_button")),
      Click("recruitment", Text("recruit", "txt_recruit_button")),
      Click("recruitment", Text("recruit", "txt_replenish_troops_title"), 276, 17),
      // Friends: the friend button, 全部同意, Esc; 交, the daily task button,
      // Esc; the reward tab.
      Click("friends", Picture("city", "pic_friend_button")),
      Click("friends", Text("friends", "txt_accept_all")),
      Esc("friends"),
      Click("friends", Text("tasks", "txt_hand_in_char", kHandInGreen)),
      Click("friends", Text("tasks-done", "txt_task_title"), 163, 492),
      Esc("friends"),
      Click("friends", Picture("rewards", "pic_beige_tab_a")),
  };
  return rows;
}

struct Console {
  const wchar_t* reportedVersion;
  ConsoleVariant variant;
  const char* name;
};

void PrintTo(const Console& console, std::ostream* out) { *out << console.name << " console"; }

class CityLapE2E : public ::testing::TestWithParam<Console> {};

TEST_P(CityLapE2E, OneLapLogsEachTaskAndActsWhereTheConsoleFindsItsTargets) {
  const Console& console = GetParam();
  const bool win7 = console.variant == ConsoleVariant::Win7;
  const std::string scenario = ReadText(SourcePath("standin/scenes/city.scn"));
  ASSERT_FALSE(scenario.empty()) << "cannot read standin/scenes/city.scn";

  // Before the assistant starts: its game window search must meet its own
  // stand-in only.
  const lumo_test::ExpectedInput expected =
      lumo_test::ExpectInputAt(console.variant, scenario, CityLap());
  if (HasFailure()) return;

  lumo_test::ReportedWindowsVersion version(console.reportedVersion);
  ASSERT_TRUE(version.ok());
  lumo_test::StandInOptions standIn;
  standIn.scenario = scenario;
  standIn.win7Console = win7;
  lumo_test::AssistantOptions options;
  // 升级建筑, 征收, 科技 line 1, 竞技, 招兵, 接受好友, 悬赏任务.
  options.checked = {"选择框2", "选择框6", "选择框8", "选择框5", "选择框35", "选择框16", "选择框4"};
  options.combos["组合框2"] = 1;    // 兵种生命
  options.edits["编辑框11"] = "1";  // once

  lumo_test::AssistantRun run;
  ASSERT_TRUE(run.Start(standIn, options));
  wchar_t title[128] = {};
  GetWindowTextW(run.console(), title, 128);
  EXPECT_EQ(lumo::Narrow(title), lumo::ConsoleTitle(console.variant));

  const size_t before = run.LogLines().size();
  const DWORD started = GetTickCount();
  run.PressStart();
  const bool handedOver = run.WaitForLogLine(kHandOver, 240000);
  // The lap's input once it has all come; the bounty task's first click
  // follows seconds later.
  const std::vector<std::string> received = lumo_test::WaitForInput(run.standIn(), expected.lines);
  const std::vector<std::string> lines = run.LogLines();
  std::printf("%s console: the lap took %.1f s\n", console.name,
              (GetTickCount() - started) / 1000.0);

  // The start button also starts a game window search, whose report of the
  // window's size comes at a time of its own: set aside and counted.
  std::vector<std::string> lapLog;
  int widthLines = 0, heightLines = 0, boundLines = 0;
  for (size_t i = before; i < lines.size(); ++i) {
    const std::string message = lumo_test::ClockMessage(lines[i]);
    if (message == kWidthLine) ++widthLines;
    else if (message == kHeightLine) ++heightLines;
    else if (message == kBoundLine) ++boundLines;
    else lapLog.push_back(message);
  }
  EXPECT_TRUE(handedOver) << "no hand-over to the bounty task";
  EXPECT_EQ(lapLog, std::vector<std::string>(std::begin(kLapLog), std::end(kLapLog)));
  // The search starts a look every 200 ms until one has found the window;
  // on a loaded machine two looks may both find it and both report it.
  EXPECT_GE(widthLines, 1);
  EXPECT_EQ(heightLines, widthLines);
  EXPECT_EQ(boundLines, widthLines);
  const std::string difference =
      lumo_test::InputDifference(expected.lines, received, expected.notes);
  if (!difference.empty()) ADD_FAILURE() << difference;
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, CityLapE2E,
                         ::testing::Values(Console{lumo_test::kXpVersion, ConsoleVariant::XP, "XP"},
                                           Console{L"win7", ConsoleVariant::Win7, "WIN7+"}),
                         [](const ::testing::TestParamInfo<Console>& info) {
                           return std::string(info.param.variant == ConsoleVariant::XP ? "Xp"
                                                                                        : "Win7");
                         });

}  // namespace
