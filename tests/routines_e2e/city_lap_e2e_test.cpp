// One lap of the six city tasks played by the real assistant on the
// stand-in's city scenario, on both consoles: the log lines of the lap, and
// every click, drag and key the game window received, in order, each at the
// point where the console's own search finds its template on the screen the
// assistant saw at that moment.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_layout.h"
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

// How the assistant looks for what it acts on.
enum class Search {
  kText,      // FindText on a fresh capture
  kCityText,  // building and tax steps: on WIN7+ in the one capture of their call
  kPicture,   // FindPicture
  kTechName,  // the technology's name drawn at run time, 12 pixels, plain
};

struct Target {
  Search search = Search::kText;
  const char* name = nullptr;  // catalogue name, or the technology's search text
  int32_t ink = lumo::kAnyInkColour;
};

constexpr int32_t kNoticeGreen = 0x25EF04;  // queue notices, 可征收, 可挑战
constexpr int32_t kHandInGreen = 0x25DB7E;  // 交

Target Text(const char* name, int32_t ink = lumo::kAnyInkColour) { return {Search::kText, name, ink}; }
Target CityText(const char* name, int32_t ink = lumo::kAnyInkColour) {
  return {Search::kCityText, name, ink};
}
Target Picture(const char* name) { return {Search::kPicture, name}; }
Target TechName(const char* text) { return {Search::kTechName, text}; }

enum class Action { kClick, kLeftDown, kHeldMove, kEsc };

// One input the game window receives: the action at P + (dx, dy), P being
// where the target is found on the scene shown at that moment.
struct Row {
  const char* task;
  Action action;
  const char* scene = nullptr;
  Target target;
  int32_t dx = 0, dy = 0;
};

Row Esc(const char* task) { return Row{task, Action::kEsc, nullptr, Target{}, 0, 0}; }

// The lap on city.scn, task by task.
const std::vector<Row>& CityLap() {
  static const std::vector<Row> rows = {
      // Building: 内政厅 and 兵营 are built (label, then the panel's upgrade
      // button, Esc); 仓库, 民居 and 神学院 are not on the map.
      {"building", Action::kClick, "city", CityText("txt_interior_hall")},
      {"building", Action::kClick, "hall", CityText("txt_time_required"), 257, -26},
      Esc("building"),
      {"building", Action::kClick, "city", CityText("txt_barracks")},
      {"building", Action::kClick, "barracks", CityText("txt_time_required"), 177, -26},
      Esc("building"),
      // Tax: the levy notice, the levy button, Esc until the panel is gone.
      {"tax", Action::kClick, "city", CityText("txt_can_levy", kNoticeGreen)},
      {"tax", Action::kClick, "levy", CityText("txt_time_required"), 218, 247},
      Esc("tax"),
      // Technology: the queue notice, 兵种生命's upgrade button, Esc.
      {"technology", Action::kClick, "city", Text("txt_tech_queue_waiting", kNoticeGreen)},
      {"technology", Action::kClick, "research", TechName("兵种生命"), 0, 46},
      Esc("technology"),
      // Arena: the challenge notice, the drag, five calls of the challenge
      // controls, Esc at the fifth on the cooldown notice.
      {"arena", Action::kClick, "city", Text("txt_can_challenge", kNoticeGreen)},
      {"arena", Action::kLeftDown, "colosseum", Text("txt_colosseum_title"), 80, 187},
      {"arena", Action::kHeldMove, "colosseum", Text("txt_colosseum_title"), 80, 197},
      {"arena", Action::kClick, "colosseum", Text("txt_colosseum_title"), 80, 197},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_token_icon")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_side_strip")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_token_icon")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_side_strip")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_token_icon")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_side_strip")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_token_icon")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_side_strip")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_token_icon")},
      {"arena", Action::kClick, "colosseum", Picture("pic_colosseum_side_strip")},
      Esc("arena"),
      // Recruitment: the entry, three calls of 确定 then 招募, the
      // replenishment dialog's button.
      {"recruitment", Action::kClick, "city", Text("txt_recruit_entry")},
      {"recruitment", Action::kClick, "recruit", Text("txt_ok_button")},
      {"recruitment", Action::kClick, "recruit", Text("txt_recruit_button")},
      {"recruitment", Action::kClick, "recruit", Text("txt_ok_button")},
      {"recruitment", Action::kClick, "recruit", Text("txt_recruit_button")},
      {"recruitment", Action::kClick, "recruit", Text("txt_ok_button")},
      {"recruitment", Action::kClick, "recruit", Text("txt_recruit_button")},
      {"recruitment", Action::kClick, "recruit", Text("txt_replenish_troops_title"), 276, 17},
      // Friends: the friend button, 全部同意, Esc; 交, the daily task button,
      // Esc; the reward tab.
      {"friends", Action::kClick, "city", Picture("pic_friend_button")},
      {"friends", Action::kClick, "friends", Text("txt_accept_all")},
      Esc("friends"),
      {"friends", Action::kClick, "tasks", Text("txt_hand_in_char", kHandInGreen)},
      {"friends", Action::kClick, "tasks-done", Text("txt_task_title"), 163, 492},
      Esc("friends"),
      {"friends", Action::kClick, "rewards", Picture("pic_beige_tab_a")},
  };
  return rows;
}

// ---------------------------------------------------------------------------
// Input as text, for both sides of the comparison.

std::string Describe(Action action, int x, int y) {
  char text[64];
  switch (action) {
    case Action::kClick: std::snprintf(text, sizeof text, "click (%d, %d)", x, y); break;
    case Action::kLeftDown: std::snprintf(text, sizeof text, "left down (%d, %d)", x, y); break;
    case Action::kHeldMove:
      std::snprintf(text, sizeof text, "move, left held (%d, %d)", x, y);
      break;
    case Action::kEsc: return "Esc";
  }
  return text;
}

std::string Other(const lumo_test::Recorded& m) {
  char text[96];
  std::snprintf(text, sizeof text, "message 0x%04X w 0x%llX l 0x%llX%s", unsigned(m.message),
                static_cast<unsigned long long>(m.wParam),
                static_cast<unsigned long long>(m.lParam), m.posted ? "" : " (sent)");
  return text;
}

// The game window's mouse and key messages as input actions: a button down
// and up at one point is a click, a key down and up of Esc is Esc. Moves
// without a held button are dropped; anything else is listed as it came.
std::vector<std::string> ReceivedInput(const std::vector<lumo_test::Recorded>& record) {
  std::vector<lumo_test::Recorded> messages;
  for (const lumo_test::Recorded& m : record) {
    const bool key = m.message == WM_KEYDOWN || m.message == WM_KEYUP ||
                     m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP;
    const bool mouse = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
    if (!key && !mouse) continue;
    if (m.message == WM_MOUSEMOVE && (m.wParam & MK_LBUTTON) == 0) continue;
    messages.push_back(m);
  }
  std::vector<std::string> actions;
  for (size_t i = 0; i < messages.size(); ++i) {
    const lumo_test::Recorded& m = messages[i];
    const lumo_test::Recorded* next = i + 1 < messages.size() ? &messages[i + 1] : nullptr;
    const int x = int16_t(m.lParam & 0xFFFF), y = int16_t((m.lParam >> 16) & 0xFFFF);
    if (!m.posted) {
      actions.push_back(Other(m));
    } else if (m.message == WM_LBUTTONDOWN && next && next->posted &&
               next->message == WM_LBUTTONUP && next->lParam == m.lParam) {
      actions.push_back(Describe(Action::kClick, x, y));
      ++i;
    } else if (m.message == WM_LBUTTONDOWN) {
      actions.push_back(Describe(Action::kLeftDown, x, y));
    } else if (m.message == WM_MOUSEMOVE) {
      actions.push_back(Describe(Action::kHeldMove, x, y));
    } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE && next && next->posted &&
               next->message == WM_KEYUP && next->wParam == VK_ESCAPE) {
      actions.push_back(Describe(Action::kEsc, 0, 0));
      ++i;
    } else {
      actions.push_back(Other(m));
    }
  }
  return actions;
}

// ---------------------------------------------------------------------------
// Where the console's searches find each target: every scene of the lap is
// shown alone by a stand-in in this process and searched the way the
// routines search it.

// Each scene's drawing, by name: its lines without clicks, keys and timers.
std::string Key(const char* scene, const Target& target) {
  return std::string(scene) + " / " + target.name;
}

bool Find(lumo::WindowGame& game, ConsoleVariant variant, const Target& target, MatchPoint& p) {
  const lumo::SearchRegion region{1, 1, 1000, 600};
  const int32_t order = lumo::kScanRowsUp;
  switch (target.search) {
    case Search::kCityText:
      if (variant == ConsoleVariant::Win7) {
        const std::unique_ptr<lumo::GameCapture> capture = game.CaptureWhole();
        return capture && game.FindText(target.name, target.ink, region, order, p, capture.get());
      }
      return game.FindText(target.name, target.ink, region, order, p, nullptr);
    case Search::kText: return game.FindText(target.name, target.ink, region, order, p, nullptr);
    case Search::kPicture: return game.FindPicture(target.name, region, order, p);
    case Search::kTechName:
      return game.FindRenderedText(lumo::RenderedText{target.name, 12, false, 0},
                                   lumo::kAnyInkColour, region, order, p);
  }
  return false;
}

// The match point of every target of the rows, by Key(scene, target).
// Missing targets are test failures.
std::map<std::string, MatchPoint> FindTargets(ConsoleVariant variant, const std::string& scenario,
                                              const std::vector<Row>& rows) {
  const std::map<std::string, std::string> scenes = SceneDrawings(scenario);
  const lumo::TemplateSet templates = lumo::BuildTemplateSet(variant);
  const lumo::InputDevice& device =
      variant == ConsoleVariant::Win7 ? lumo::win7InputDevice : lumo::xpInputDevice;
  std::map<std::string, MatchPoint> found;
  for (const auto& scene : scenes) {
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
    for (const Row& row : rows) {
      if (!row.scene || scene.first != row.scene || found.count(Key(row.scene, row.target))) continue;
      MatchPoint p;
      if (Find(game, variant, row.target, p))
        found[Key(row.scene, row.target)] = p;
      else
        ADD_FAILURE() << row.target.name << " is not found on scene " << row.scene;
    }
    standIn.Stop();
  }
  return found;
}

// ---------------------------------------------------------------------------

struct Console {
  const wchar_t* reportedVersion;
  ConsoleVariant variant;
  const char* name;
};

// The message of a clock line "[h:m]...", from its "]"; the whole line
// marked as not a clock line otherwise.
std::string ClockMessage(const std::string& line) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    return i > from && i - from <= 2;
  };
  if (i < line.size() && line[i] == '[' && (++i, digits()) && i < line.size() && line[i] == ':' &&
      (++i, digits()) && i < line.size() && line[i] == ']')
    return line.substr(i);
  return "not a clock line: " + line;
}

// Compares the input row by row; on a difference lists both sides from the
// first row that differs.
void ExpectInput(const std::vector<Row>& rows, const std::map<std::string, MatchPoint>& found,
                 const std::vector<std::string>& received) {
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    MatchPoint p;
    if (row.scene) {
      auto it = found.find(Key(row.scene, row.target));
      if (it == found.end()) return;  // already reported
      p = it->second;
    }
    expected.push_back(Describe(row.action, p.x + row.dx, p.y + row.dy));
  }
  size_t first = 0;
  while (first < expected.size() && first < received.size() && expected[first] == received[first])
    ++first;
  if (first == expected.size() && first == received.size()) return;

  std::ostringstream report;
  report << "the input differs from row " << first << " on (expected | received):\n";
  for (size_t i = first; i < expected.size() || i < received.size(); ++i) {
    report << "  " << i << "  ";
    if (i < rows.size()) {
      const Row& row = rows[i];
      report << row.task << ": " << expected[i];
      if (row.scene) report << " = " << row.target.name << " on " << row.scene;
      if (row.dx != 0 || row.dy != 0) report << " + (" << row.dx << ", " << row.dy << ")";
    } else {
      report << "(nothing more)";
    }
    report << "  |  " << (i < received.size() ? received[i] : "(nothing more)") << "\n";
  }
  ADD_FAILURE() << report.str();
}

void PrintTo(const Console& console, std::ostream* out) { *out << console.name << " console"; }

class CityLapE2E : public ::testing::TestWithParam<Console> {};

TEST_P(CityLapE2E, OneLapLogsEachTaskAndActsWhereTheConsoleFindsItsTargets) {
  const Console& console = GetParam();
  const bool win7 = console.variant == ConsoleVariant::Win7;
  const std::string scenario = ReadText(SourcePath("standin/scenes/city.scn"));
  ASSERT_FALSE(scenario.empty()) << "cannot read standin/scenes/city.scn";

  // Before the assistant starts: its game window search must meet its own
  // stand-in only.
  const std::vector<Row>& rows = CityLap();
  const std::map<std::string, MatchPoint> found = FindTargets(console.variant, scenario, rows);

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
  // The record as it stands at the hand-over: the bounty task comes after.
  const std::vector<std::string> received = ReceivedInput(run.standIn().Messages());
  const std::vector<std::string> lines = run.LogLines();
  std::printf("%s console: the lap took %.1f s\n", console.name,
              (GetTickCount() - started) / 1000.0);

  // The start button also starts a game window search, whose report of the
  // window's size comes at a time of its own: set aside, counted once each.
  std::vector<std::string> lapLog;
  int widthLines = 0, heightLines = 0;
  for (size_t i = before; i < lines.size(); ++i) {
    const std::string message = ClockMessage(lines[i]);
    if (message == kWidthLine) ++widthLines;
    else if (message == kHeightLine) ++heightLines;
    else lapLog.push_back(message);
  }
  EXPECT_TRUE(handedOver) << "no hand-over to the bounty task";
  EXPECT_EQ(lapLog, std::vector<std::string>(std::begin(kLapLog), std::end(kLapLog)));
  EXPECT_EQ(widthLines, 1);
  EXPECT_EQ(heightLines, 1);
  ExpectInput(rows, found, received);
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, CityLapE2E,
                         ::testing::Values(Console{L"winxp64", ConsoleVariant::XP, "XP"},
                                           Console{L"win7", ConsoleVariant::Win7, "WIN7+"}),
                         [](const ::testing::TestParamInfo<Console>& info) {
                           return std::string(info.param.variant == ConsoleVariant::XP ? "Xp"
                                                                                        : "Win7");
                         });

}  // namespace
