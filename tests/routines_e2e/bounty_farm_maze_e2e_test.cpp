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
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "gamewindow/game_window_win32.h"
#include "input/input_device_win32.h"
#include "recognition/catalogue_win32.h"
#include "recognition/search.h"
#include "routines/game_win32.h"
#include "startup/host_window_win32.h"
#include "tests/support/assistant_run.h"
#include "tests/support/scenario_files.h"

using lumo_test::ReadText;
using lumo_test::SourcePath;
using lumo_test::SceneDrawings;

namespace {

using lumo::ConsoleVariant;
using lumo::MatchPoint;
using lumo_test::Recorded;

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

struct Target {
  bool picture = false;
  const char* name = nullptr;
  int32_t ink = lumo::kAnyInkColour;
  int32_t order = kRowsUp;
  // On WIN7+ searched in the one capture its call takes (the answer is then
  // in the capture's coordinates).
  bool oneCapture = false;
};
Target Text(const char* name, int32_t ink = lumo::kAnyInkColour, int32_t order = kRowsUp) {
  return {false, name, ink, order};
}
Target Picture(const char* name, int32_t order = kRowsUp) { return {true, name, lumo::kAnyInkColour, order}; }
// 立即前往 as the farm and the maze steps find it.
Target GoNow() { return {false, "txt_go_now", lumo::kAnyInkColour, kRowsUp, true}; }
Target Guide(ConsoleVariant variant) {
  return variant == ConsoleVariant::Win7 ? Picture("pic_exp_button") : Text("txt_how_to_get_exp");
}

enum class Action { kClick, kDoubleClick, kKey, kTyped };

struct Row {
  Action action;
  const char* scene = nullptr;  // for mouse rows
  Target target;
  int32_t dx = 0, dy = 0;
  int key = 0;                  // for key rows
};
Row Click(const char* scene, Target target, int32_t dx = 0, int32_t dy = 0) {
  return {Action::kClick, scene, target, dx, dy, 0};
}
Row Key(int vk) { return {Action::kKey, nullptr, Target{}, 0, 0, vk}; }

std::vector<Row> Rows(ConsoleVariant variant) {
  return {
      // Bounty: the hall, the purple timber mission (the white one is left),
      // 确定, L; the mine, the pile, 交, the question; the hall again, no
      // mission, L and the icon; the round's end closes the hall, Esc.
      Click("city", Text("txt_bounty_hall")),
      Click("hall", Text("txt_bounty_collect_timber", kPurple), 445, 15),
      Click("accepted", Text("txt_ok_button", lumo::kAnyInkColour, lumo::kScanRingsInward), 121, 0),
      Key('L'),
      Click("missions", Text("txt_mine_site", kOrange), -103, 100),
      Click("mine", Text("txt_timber_pile"), 0, 95),
      Click("gathered", Text("txt_hand_in_char", kHandInGreen)),
      Click("handed", Text("txt_confirm_whether"), -43, 54),
      Click("back", Text("txt_bounty_hall")),
      Key('L'),
      Click("hall-empty", Picture("pic_bounty_small_icon", lumo::kScanRingsInward)),
      Click("hall-list", Text("txt_bounty_title"), 293, 15),
      Key(VK_ESCAPE),
      // Farm.
      Click("farm-city", Guide(variant)),
      Click("guide", Text("txt_next_page")),
      Click("farm-page", GoNow()),
      Click("farm", Picture("pic_farm_plot_a", kColumnsLeft)),
      Click("plot", Picture("pic_farm_light_crystal_ready"), 0, 20),
      Click("plot", Picture("pic_farm_crop_ready_a")),
      Click("harvested", Picture("pic_farm_play_arrow", kColumnsLeft), -62, 70),
      Click("field", Picture("pic_seed_money_a", kColumnsLeft)),
      Click("field", Picture("pic_seed_money_b", kColumnsLeft)),
      Click("field", Picture("pic_farm_field_strip", kColumnsLeft)),
      Click("field", Picture("pic_farm_soil_patch", kColumnsLeft)),
      Click("sown", Picture("pic_return_button_edge")),
      // Maze.
      Click("maze-city", Guide(variant)),
      Click("maze-guide", Text("txt_next_page")),
      Click("maze-page", GoNow()),
      Click("abandon", Text("txt_confirm_abandon"), 0, 56),
      Click("reset", Picture("pic_maze_reset_panel")),
      Click("key", Picture("pic_check_mark")),
      Click("maze", Text("txt_maze_title", lumo::kAnyInkColour, kColumnsLeft), 142, 383),
      Row{Action::kDoubleClick, "sweep", Text("txt_maze_sweep_title", lumo::kAnyInkColour, kColumnsLeft),
          182, 62, 0},
      Row{Action::kTyped, nullptr, Target{}, 0, 0, 0},
      Click("sweep", Text("txt_maze_sweep_title", lumo::kAnyInkColour, kColumnsLeft), 127, 189),
      Key(VK_ESCAPE),
  };
}

std::string Describe(Action action, int x, int y, int key = 0) {
  char text[64];
  switch (action) {
    case Action::kClick: std::snprintf(text, sizeof text, "click (%d, %d)", x, y); break;
    case Action::kDoubleClick: std::snprintf(text, sizeof text, "double click (%d, %d)", x, y); break;
    case Action::kKey: std::snprintf(text, sizeof text, "key 0x%02X", unsigned(key)); break;
    case Action::kTyped: return std::string("typed ") + kFloorLimit;
  }
  return text;
}

// The game window's input as actions: button down and up at one point is a
// click, a click followed by a double-click message and an up at the same
// point a double click, a key down and up a key, consecutive WM_IME_CHAR
// characters one typed text. Moves without a held button and the characters
// that posted keys produce are dropped; anything else is listed as it came.
std::vector<std::string> ReceivedInput(const std::vector<Recorded>& record) {
  std::vector<Recorded> m;
  for (const Recorded& r : record) {
    const bool key = r.message == WM_KEYDOWN || r.message == WM_KEYUP ||
                     r.message == WM_SYSKEYDOWN || r.message == WM_SYSKEYUP;
    const bool mouse = r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST;
    if (!key && !mouse && r.message != WM_IME_CHAR) continue;
    if (r.message == WM_MOUSEMOVE && (r.wParam & MK_LBUTTON) == 0) continue;
    m.push_back(r);
  }
  auto is = [&](size_t i, UINT message) { return i < m.size() && m[i].message == message; };
  std::vector<std::string> actions;
  for (size_t i = 0; i < m.size();) {
    const int x = int16_t(m[i].lParam & 0xFFFF), y = int16_t((m[i].lParam >> 16) & 0xFFFF);
    if (is(i, WM_LBUTTONDOWN) && is(i + 1, WM_LBUTTONUP) && m[i + 1].lParam == m[i].lParam) {
      if (is(i + 2, WM_LBUTTONDBLCLK) && is(i + 3, WM_LBUTTONUP) && m[i + 2].lParam == m[i].lParam &&
          m[i + 3].lParam == m[i].lParam) {
        actions.push_back(Describe(Action::kDoubleClick, x, y));
        i += 4;
      } else {
        actions.push_back(Describe(Action::kClick, x, y));
        i += 2;
      }
    } else if (is(i, WM_KEYDOWN) && is(i + 1, WM_KEYUP) && m[i + 1].wParam == m[i].wParam) {
      actions.push_back(Describe(Action::kKey, 0, 0, int(m[i].wParam)));
      i += 2;
    } else if (is(i, WM_IME_CHAR)) {
      std::string typed = "typed ";
      for (; is(i, WM_IME_CHAR); ++i) typed += char(m[i].wParam);
      actions.push_back(typed);
    } else {
      char text[96];
      std::snprintf(text, sizeof text, "message 0x%04X w 0x%llX l 0x%llX%s", unsigned(m[i].message),
                    static_cast<unsigned long long>(m[i].wParam),
                    static_cast<unsigned long long>(m[i].lParam), m[i].posted ? "" : " (sent)");
      actions.push_back(text);
      ++i;
    }
  }
  return actions;
}

// Each scene's drawing alone: its lines without clicks, keys and timers.
std::string KeyOf(const Row& row) { return std::string(row.scene) + " / " + row.target.name; }

// Where the console's searches find every mouse row's target, each scene
// shown alone by a stand-in in this process.
std::map<std::string, MatchPoint> FindTargets(ConsoleVariant variant, const std::string& scenario,
                                              const std::vector<Row>& rows) {
  const lumo::TemplateSet templates = lumo::BuildTemplateSet(variant);
  const lumo::InputDevice& device =
      variant == ConsoleVariant::Win7 ? lumo::win7InputDevice : lumo::xpInputDevice;
  std::map<std::string, MatchPoint> found;
  for (const auto& scene : SceneDrawings(scenario)) {
    bool used = false;
    for (const Row& row : rows) used = used || (row.scene && scene.first == row.scene);
    if (!used) continue;
    lumo_test::StandInOptions options;
    options.inProcess = true;
    options.win7Console = variant == ConsoleVariant::Win7;
    options.scenario = "scene " + scene.first + "\n" + scene.second;
    lumo_test::StandIn standIn;
    if (!standIn.Start(options)) {
      ADD_FAILURE() << "the stand-in did not show scene " << scene.first;
      continue;
    }
    lumo::GameWindowRecord record;
    record.window.store(standIn.game());
    record.SetBox(lumo::GetWindowBox(standIn.game()));
    lumo::WindowGame game(variant, templates, device, record);
    const lumo::SearchRegion region{1, 1, 1000, 600};
    for (const Row& row : rows) {
      if (!row.scene || scene.first != row.scene || found.count(KeyOf(row))) continue;
      MatchPoint p;
      const Target& t = row.target;
      std::unique_ptr<lumo::GameCapture> capture;
      if (t.oneCapture && variant == ConsoleVariant::Win7) capture = game.CaptureWhole();
      const bool hit = t.picture ? game.FindPicture(t.name, region, t.order, p)
                                 : game.FindText(t.name, t.ink, region, t.order, p, capture.get());
      if (hit) {
        found[KeyOf(row)] = p;
      } else {
        ADD_FAILURE() << t.name << " is not found on scene " << row.scene;
      }
    }
    standIn.Stop();
  }
  return found;
}

void ExpectInput(const std::vector<Row>& rows, const std::map<std::string, MatchPoint>& found,
                 const std::vector<std::string>& received) {
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    MatchPoint p;
    if (row.scene) {
      auto it = found.find(KeyOf(row));
      if (it == found.end()) return;  // already reported
      p = it->second;
    }
    expected.push_back(Describe(row.action, p.x + row.dx, p.y + row.dy, row.key));
  }
  size_t first = 0;
  while (first < expected.size() && first < received.size() && expected[first] == received[first])
    ++first;
  if (first == expected.size() && first == received.size()) return;
  std::ostringstream report;
  report << "the input differs from row " << first << " on (expected | received):\n";
  for (size_t i = first; i < expected.size() || i < received.size(); ++i) {
    report << "  " << i << "  " << (i < expected.size() ? expected[i] : "(nothing more)");
    if (i < rows.size() && rows[i].scene)
      report << " = " << rows[i].target.name << " on " << rows[i].scene;
    report << "  |  " << (i < received.size() ? received[i] : "(nothing more)") << "\n";
  }
  ADD_FAILURE() << report.str();
}

// The message of a clock line "[h:m]...", from its "]".
std::string ClockMessage(const std::string& line) {
  const size_t end = line.find(']');
  if (line.empty() || line[0] != '[' || end == std::string::npos) return "not a clock line: " + line;
  return line.substr(end);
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
  const std::vector<Row> rows = Rows(console.variant);
  const std::map<std::string, MatchPoint> found = FindTargets(console.variant, scenario, rows);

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
  lumo_test::WaitUntil([&] { return ReceivedInput(run.standIn().Messages()).size() >= rows.size(); },
                       5000);
  const std::vector<std::string> received = ReceivedInput(run.standIn().Messages());
  const std::vector<std::string> lines = run.LogLines();
  std::printf("%s console: bounty, farm and maze took %.1f s\n", console.name,
              (GetTickCount() - started) / 1000.0);
  EXPECT_TRUE(finished) << "the maze sweep did not finish";

  // The start button's own game window search reports the window's size at
  // a time of its own: those lines are set aside.
  std::vector<std::string> log;
  for (size_t i = before; i < lines.size(); ++i) {
    const std::string message = ClockMessage(lines[i]);
    if (message.find("]游戏窗口") != 0) log.push_back(message);
  }
  EXPECT_EQ(log, std::vector<std::string>(std::begin(kLog), std::end(kLog)));
  ExpectInput(rows, found, received);
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, BountyFarmMazeE2E,
                         ::testing::Values(Console{L"winxp64", ConsoleVariant::XP, "XP"},
                                           Console{L"win7", ConsoleVariant::Win7, "WIN7+"}),
                         [](const ::testing::TestParamInfo<Console>& info) {
                           return std::string(info.param.variant == ConsoleVariant::XP ? "Xp" : "Win7");
                         });

}  // namespace
