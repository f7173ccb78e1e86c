// The bounty hall, the farm and the maze played by the real assistant on the
// stand-in's bounty_farm_maze scenario, one launch per console: one timber
// mission from the hall to the end of the round, one farm visit and one maze
// sweep. Checked: the log, and every click, key and typed character the game
// window received, each at the point where the console's own search finds
// its target on the scene shown at that moment. Before the run, the farm's
// check box is clicked off and on again: only ticking it shows the hint.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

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
using lumo_test::SourcePath;
using lumo_test::Search;
using lumo_test::SceneTarget;

const char* const kLog[] = {
    "]悬赏任务中",  "]扫描任务都已做过_此轮悬赏结束_特别提示：10分钟扫描1轮",
    "]农场运行中",  "]收获光晶*1",
    "]收获农作物*1", "]地下迷宫运行中",
    "]完成迷宫扫荡",
};
const char kLastLine[] = "]完成迷宫扫荡";
const char kFloorLimit[] = "25";

constexpr int32_t kPurple = 0xF738A8;
constexpr int32_t kOrange = 0x2EA9D7;
constexpr int32_t kHandInGreen = 0x25DB7E;
constexpr int32_t kRowsUp = lumo::kScanRowsUp;
constexpr int32_t kColumnsLeft = lumo::kScanColumnsLeft;

SceneTarget Text(const char* scene, const char* name, int32_t ink = lumo::kAnyInkColour,
                 int32_t order = kRowsUp) {
  return {scene, name, Search::kText, ink, order};
}
SceneTarget Picture(const char* scene, const char* name, int32_t order = kRowsUp) {
  return {scene, name, Search::kPicture, lumo::kAnyInkColour, order};
}
// 立即前往 as the farm and the maze steps find it.
SceneTarget GoNow(const char* scene) { return {scene, "txt_go_now", Search::kOneCaptureText}; }
SceneTarget Guide(ConsoleVariant variant, const char* scene) {
  return variant == ConsoleVariant::Win7 ? Picture(scene, "pic_exp_button")
                                         : Text(scene, "txt_how_to_get_exp");
}

using lumo_test::InputRow;
InputRow Click(SceneTarget target, int32_t dx = 0, int32_t dy = 0) {
  return lumo_test::ClickAt(target, dx, dy);
}
InputRow Key(unsigned vk) { return lumo_test::KeyRow(vk); }
InputRow DoubleClick(SceneTarget target, int32_t dx, int32_t dy) {
  InputRow row = lumo_test::ClickAt(target, dx, dy);
  row.action = lumo_test::InputAction::kDoubleClick;
  return row;
}
InputRow Typed(const char* text) {
  InputRow row;
  row.action = lumo_test::InputAction::kTyped;
  row.text = text;
  return row;
}

// One input the game window receives, in order.
std::vector<InputRow> Rows(ConsoleVariant variant) {
  return {
      // Bounty: the hall, the purple timber mission (the white one is left),
      // 确定, L; the mine, the pile, 交, the question; the hall again, no
      // mission, L and the icon; the round's end closes the hall, Esc.
      Click(Text("city", "txt_bounty_hall")),
      Click(Text("hall", "txt_bounty_collect_timber", kPurple), 445, 15),
      Click(Text("accepted", "txt_ok_button", lumo::kAnyInkColour, lumo::kScanRingsInward), 121, 0),
      Key('L'),
      Click(Text("missions", "txt_mine_site", kOrange), -103, 100),
      Click(Text("mine", "txt_timber_pile"), 0, 95),
      Click(Text("gathered", "txt_hand_in_char", kHandInGreen)),
      Click(Text("handed", "txt_confirm_whether"), -43, 54),
      Click(Text("back", "txt_bounty_hall")),
      Key('L'),
      Click(Picture("hall-empty", "pic_bounty_small_icon", lumo::kScanRingsInward)),
      Click(Text("hall-list", "txt_bounty_title"), 293, 15),
      Key(VK_ESCAPE),
      // Farm.
      Click(Guide(variant, "farm-city")),
      Click(Text("guide", "txt_next_page")),
      Click(GoNow("farm-page")),
      Click(Picture("farm", "pic_farm_plot_a", kColumnsLeft)),
      Click(Picture("plot", "pic_farm_light_crystal_ready"), 0, 20),
      Click(Picture("plot", "pic_farm_crop_ready_a")),
      Click(Picture("harvested", "pic_farm_play_arrow", kColumnsLeft), -62, 70),
      Click(Picture("field", "pic_seed_money_a", kColumnsLeft)),
      Click(Picture("field", "pic_seed_money_b", kColumnsLeft)),
      Click(Picture("field", "pic_farm_field_strip", kColumnsLeft)),
      Click(Picture("field", "pic_farm_soil_patch", kColumnsLeft)),
      Click(Picture("sown", "pic_return_button_edge")),
      // Maze.
      Click(Guide(variant, "maze-city")),
      Click(Text("maze-guide", "txt_next_page")),
      Click(GoNow("maze-page")),
      Click(Text("abandon", "txt_confirm_abandon"), 0, 56),
      Click(Picture("reset", "pic_maze_reset_panel")),
      Click(Picture("key", "pic_check_mark")),
      Click(Text("maze", "txt_maze_title", lumo::kAnyInkColour, kColumnsLeft), 142, 383),
      DoubleClick(Text("sweep", "txt_maze_sweep_title", lumo::kAnyInkColour, kColumnsLeft), 182,
                  62),
      Typed(kFloorLimit),
      Click(Text("sweep", "txt_maze_sweep_title", lumo::kAnyInkColour, kColumnsLeft), 127, 189),
      Key(VK_ESCAPE),
  };
}

// The assistant's balloon tip, when one of its tooltip windows is shown.
HWND ShownBalloon(DWORD pid) {
  for (HWND w = FindWindowW(TOOLTIPS_CLASSW, nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid && IsWindowVisible(w)) return w;
  }
  return nullptr;
}

struct Console {
  const wchar_t* reportedVersion;
  ConsoleVariant variant;
  const char* name;
};
void PrintTo(const Console& console, std::ostream* out) { *out << console.name << " console"; }

class BountyFarmMazeE2E : public ::testing::TestWithParam<Console> {};

TEST_P(BountyFarmMazeE2E, OneMissionOneFarmVisitOneSweep) {
  const Console& console = GetParam();
  const std::string scenario = ReadText(SourcePath("standin/scenes/bounty_farm_maze.scn"));
  ASSERT_FALSE(scenario.empty()) << "cannot read standin/scenes/bounty_farm_maze.scn";
  const lumo_test::ExpectedInput expected =
      lumo_test::ExpectInputAt(console.variant, scenario, Rows(console.variant));
  if (HasFailure()) return;

  lumo_test::ReportedWindowsVersion version(console.reportedVersion);
  ASSERT_TRUE(version.ok());
  lumo_test::StandInOptions standIn;
  standIn.scenario = scenario;
  standIn.win7Console = console.variant == ConsoleVariant::Win7;
  // 悬赏任务, 农场, 地下迷宫 and 是否重置迷宫; the radio buttons have no keys,
  // so each of them is checked: "做紫色" (purple only) and "不使用" (no key).
  lumo_test::AssistantOptions options;
  options.checked = {"选择框4", "选择框7", "选择框13", "选择框33"};
  options.combos["组合框8"] = 0;  // 种钱
  options.edits["编辑框13"] = kFloorLimit;

  lumo_test::AssistantRun run;
  ASSERT_TRUE(run.Start(standIn, options));
  const DWORD pid = GetProcessId(run.standIn().process());

  // The farm's box, ticked by the settings: unticking shows nothing,
  // ticking shows the hint beside the cursor.
  HWND farmBox = run.Control("选择框7");
  ASSERT_NE(farmBox, nullptr);
  ASSERT_TRUE(SetCursorPos(300, 200));
  SendMessageW(farmBox, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(farmBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(ShownBalloon(pid), nullptr);
  SendMessageW(farmBox, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(farmBox, BM_GETCHECK, 0, 0), BST_CHECKED);
  HWND balloon = nullptr;
  EXPECT_TRUE(lumo_test::WaitUntil([&] { return (balloon = ShownBalloon(pid)) != nullptr; }, 5000));
  if (balloon) {
    wchar_t text[128] = {};
    SendMessageW(balloon, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(lumo::Narrow(text), "Lumo提示您：此功能11级以上使用");
    RECT box = {};
    GetWindowRect(balloon, &box);
    // Its stem points at the cursor moved 20 pixels right.
    EXPECT_TRUE(box.left <= 320 && 320 <= box.right) << box.left << ".." << box.right;
  }

  const size_t before = run.LogLines().size();
  const DWORD started = GetTickCount();
  run.PressStart();
  const bool finished = run.WaitForLogLine(kLastLine, 300000);
  // The maze's Esc follows its last line.
  const std::vector<std::string> received = lumo_test::WaitForInput(run.standIn(), expected.lines);
  const std::vector<std::string> lines = run.LogLines();
  std::printf("%s console: bounty, farm and maze took %.1f s\n", console.name,
              (GetTickCount() - started) / 1000.0);
  EXPECT_TRUE(finished) << "the maze sweep did not finish";

  // The start button's own game window search reports the window's size and
  // title at a time of its own: those lines are set aside.
  std::vector<std::string> log;
  for (size_t i = before; i < lines.size(); ++i) {
    const std::string message = lumo_test::ClockMessage(lines[i]);
    if (message.find("]游戏窗口") != 0 && message.find("]已绑定游戏窗口：") != 0)
      log.push_back(message);
  }
  EXPECT_EQ(log, std::vector<std::string>(std::begin(kLog), std::end(kLog)));
  const std::string difference =
      lumo_test::InputDifference(expected.lines, received, expected.notes);
  if (!difference.empty()) ADD_FAILURE() << difference;
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, BountyFarmMazeE2E,
                         ::testing::Values(Console{L"winxp64", ConsoleVariant::XP, "XP"},
                                           Console{L"win7", ConsoleVariant::Win7, "WIN7+"}),
                         [](const ::testing::TestParamInfo<Console>& info) {
                           return std::string(info.param.variant == ConsoleVariant::XP ? "Xp" : "Win7");
                         });

}  // namespace
