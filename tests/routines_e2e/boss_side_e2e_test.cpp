// The timed events and the side cycle played by the real assistant on the
// stand-in's boss_side scenario, one launch per console: the skill keys, the
// captcha alarm, a BOSS fight from the schedule to the release with the task
// chain parked meanwhile, and on the XP console a multiplayer-arena visit.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/assistant_run.h"
#include "tests/support/scenario_files.h"

using lumo_test::ReadText;
using lumo_test::SourcePath;

namespace {

using lumo_test::Recorded;

// The local time `seconds` from now, as the assistant's clock check reads it.
SYSTEMTIME LocalTimeIn(int seconds) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME file;
  SystemTimeToFileTime(&now, &file);
  ULARGE_INTEGER t;
  t.LowPart = file.dwLowDateTime;
  t.HighPart = file.dwHighDateTime;
  t.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ULL;
  file.dwLowDateTime = t.LowPart;
  file.dwHighDateTime = t.HighPart;
  SYSTEMTIME later;
  FileTimeToSystemTime(&file, &later);
  return later;
}

// Where things are drawn in boss_side.scn; a click anywhere on the drawing
// counts as a click on it.
struct Area {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
const Area kTaxNotice{95, 555, 170, 590};    // 可征收, clicked by the tax task
const Area kGiftBuff{700, 100, 710, 110};    // pic_boss_buff_gift
const Area kReturnEdge{900, 40, 910, 55};    // pic_return_button_edge
const Area kArenaEntry{150, 450, 280, 550};  // "竞技" + (-103, 409)

// One input event of the record, in the scene that was shown when it came.
struct Input {
  unsigned long ms;
  std::string scene;
  bool click;  // a left button release; otherwise a key down
  int x, y;
  unsigned key;
};

std::vector<Input> Inputs(const std::vector<Recorded>& record) {
  std::vector<Input> inputs;
  std::string scene;
  for (const Recorded& r : record) {
    if (r.event == "scene") scene = r.scene;
    if (r.event != "message") continue;
    if (r.message == WM_LBUTTONUP) {
      inputs.push_back(Input{r.ms, scene, true, int16_t(r.lParam & 0xFFFF),
                             int16_t((r.lParam >> 16) & 0xFFFF), 0});
    } else if (r.message == WM_KEYDOWN) {
      inputs.push_back(Input{r.ms, scene, false, 0, 0, unsigned(r.wParam)});
    }
  }
  return inputs;
}

std::string Describe(const std::vector<Input>& inputs, size_t from, size_t to) {
  std::string text = "the input from " + std::to_string(from) + " to " + std::to_string(to) + ":\n";
  for (size_t i = from; i <= to && i < inputs.size(); ++i) {
    const Input& in = inputs[i];
    char line[128];
    if (in.click)
      std::snprintf(line, sizeof line, "  %lu ms %s click (%d, %d)\n", in.ms, in.scene.c_str(), in.x, in.y);
    else
      std::snprintf(line, sizeof line, "  %lu ms %s key 0x%X\n", in.ms, in.scene.c_str(), in.key);
    text += line;
  }
  return text;
}

bool IsTaskInput(const Input& in) {
  // The tax task's click on its notice; the gold mine and field tasks press
  // Q on their way back to the city.
  return in.click ? kTaxNotice.Holds(in.x, in.y) : in.key == 'Q';
}

// The index of the first input from `from` on for which `is` holds, or the
// input count.
size_t FindInput(const std::vector<Input>& inputs, size_t from,
                 const std::function<bool(const Input&)>& is) {
  while (from < inputs.size() && !is(inputs[from])) ++from;
  return from;
}

int CountLines(const std::vector<std::string>& lines, const std::string& tail) {
  int n = 0;
  for (const std::string& line : lines) n += lumo_test::EndsWith(line, tail) ? 1 : 0;
  return n;
}

struct Console {
  const wchar_t* reportedVersion;
  bool win7;
  const char* name;
};

class BossSideE2E : public ::testing::TestWithParam<Console> {};

TEST_P(BossSideE2E, SkillsCaptchaBossAndArenaWithTheChainParked) {
  const Console& console = GetParam();
  const std::string scenario = ReadText(SourcePath("standin/scenes/boss_side.scn"));
  ASSERT_FALSE(scenario.empty()) << "cannot read standin/scenes/boss_side.scn";

  lumo_test::ReportedWindowsVersion version(console.reportedVersion);
  ASSERT_TRUE(version.ok());
  lumo_test::StandInOptions standIn;
  standIn.scenario = scenario;
  standIn.win7Console = console.win7;
  lumo_test::AssistantOptions options;
  // 征收, BOSS1启动时间, 技能1-5, 验证码识别与报警.
  options.checked = {"选择框6",  "选择框22", "选择框25", "选择框26",
                     "选择框27", "选择框28", "选择框29", "选择框34"};
  const SYSTEMTIME boss = LocalTimeIn(60);  // fires within a minute and a few seconds of the start
  options.edits["编辑框14"] = std::to_string(boss.wHour);
  options.edits["编辑框15"] = std::to_string(boss.wMinute);
  options.edits["编辑框12"] = "2";  // two encouragements, paid with gift money (the default)

  lumo_test::AssistantRun run;
  ASSERT_TRUE(run.Start(standIn, options));
  // A settings file without the radio buttons' keys leaves both 钻石增益 and
  // 礼金增益 checked; the user picks 礼金增益 alone.
  SendMessageW(run.Control("单选框5"), BM_SETCHECK, BST_UNCHECKED, 0);
  ASSERT_EQ(SendMessageW(run.Control("单选框6"), BM_GETCHECK, 0, 0), BST_CHECKED);
  lumo_test::StandIn& game = run.standIn();
  const DWORD started = GetTickCount();
  run.PressStart();

  // The first "1" opens the captcha; it closes by itself 5 s later.
  ASSERT_TRUE(game.WaitForScene("captcha", 20000)) << "no skill key 1 reached the city";
  // A BOSS schedule that fired meanwhile may leave the town at once.
  ASSERT_TRUE(game.WaitForRecord([](const Recorded& r) { return r.event == "scene" && r.scene == "town"; },
                                 20000));
  Sleep(3000);  // a tick that saw the captcha just before it closed may still log
  const int alarms = CountLines(run.LogLines(), "]验证码报警");
  EXPECT_GE(alarms, 2) << "no alarm on the ticks while the captcha was shown";

  ASSERT_TRUE(run.WaitForLogLine("        设置时间已到启动BOSS战斗系统", 100000));
  ASSERT_TRUE(run.WaitForLogLine("        BOSS战斗结束", 120000));
  ASSERT_TRUE(game.WaitForScene("town", 20000));
  // Released: the chain acts again.
  const unsigned long fightOver = game.Record().back().ms;
  EXPECT_TRUE(game.WaitForRecord(
      [&](const Recorded& r) {
        return r.ms > fightOver && r.event == "message" &&
               ((r.message == WM_LBUTTONUP &&
                 kTaxNotice.Holds(int16_t(r.lParam & 0xFFFF), int16_t((r.lParam >> 16) & 0xFFFF))) ||
                (r.message == WM_KEYDOWN && r.wParam == 'Q'));
      },
      60000))
      << "no task acted after the fight";

  if (!console.win7) {
    // The arena's schedule is not kept in the settings file: set it on the
    // console as a user would, to the current minute unless it is about to end.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const SYSTEMTIME arena = now.wSecond < 50 ? now : LocalTimeIn(60);
    SendMessageW(run.Control("编辑框20"), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(std::to_wstring(arena.wHour).c_str()));
    SendMessageW(run.Control("编辑框21"), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(std::to_wstring(arena.wMinute).c_str()));
    SendMessageW(run.Control("选择框38"), BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(run.WaitForLogLine("        设置时间已到启动多人竞技系统", 75000));
    ASSERT_TRUE(game.WaitForScene("town_after_arena", 90000));
    const unsigned long visitOver = game.Record().back().ms;
    EXPECT_TRUE(game.WaitForRecord(
        [&](const Recorded& r) {
          return r.ms > visitOver && r.event == "message" &&
                 ((r.message == WM_LBUTTONUP && kTaxNotice.Holds(int16_t(r.lParam & 0xFFFF),
                                                                 int16_t((r.lParam >> 16) & 0xFFFF))) ||
                  (r.message == WM_KEYDOWN && r.wParam == 'Q'));
        },
        60000))
        << "no task acted after the visit";
  }

  const std::vector<std::string> lines = run.LogLines();
  const std::vector<Input> inputs = Inputs(game.Record());
  std::printf("%s console: %.1f s from the start\n", console.name, (GetTickCount() - started) / 1000.0);

  // No alarm once the captcha had closed.
  EXPECT_EQ(CountLines(lines, "]验证码报警"), alarms);

  // The BOSS lines, each once, in order.
  const std::vector<std::string> bossLines = {"        设置时间已到启动BOSS战斗系统", "        进入BOSS场景",
                                              "        鼓舞完毕", "        BOSS战斗结束"};
  size_t at = 0;
  for (const std::string& line : lines) {
    if (at < bossLines.size() && lumo_test::EndsWith(line, bossLines[at])) ++at;
  }
  EXPECT_EQ(at, bossLines.size()) << "BOSS lines missing or out of order";
  for (const std::string& tail : bossLines) EXPECT_EQ(CountLines(lines, tail), 1) << tail;

  // Skill keys: 5, 4, 3, 2, 1 on every first stage of the cycle. A stage
  // that runs late may overlap the next one, so the presses of two cycles
  // can interleave; each cycle's own keys still come in that order, so no
  // key can have been pressed more often than the one before it.
  std::vector<unsigned> skills;
  for (const Input& in : inputs)
    if (!in.click && in.key >= '1' && in.key <= '5') skills.push_back(in.key);
  EXPECT_GE(skills.size(), 15u);
  int pressed[6] = {};
  for (size_t i = 0; i < skills.size(); ++i) {
    const unsigned digit = skills[i] - '0';
    ++pressed[digit];
    if (digit < 5 && pressed[digit] > pressed[digit + 1]) {
      std::string keys;
      for (size_t k = 0; k < skills.size() && k < 40; ++k) keys += char(skills[k]);
      ADD_FAILURE() << "skill key " << i << " ('" << char(skills[i]) << "') came before its '"
                    << char(skills[i] + 1) << "'; the first keys: " << keys;
      break;
    }
  }

  // The fight: from the first purchase (the chain is parked by then) to the
  // click on the result, no task acts; two encouragements are bought.
  const size_t fightFrom = FindInput(inputs, 0, [](const Input& in) {
    return in.click && in.scene == "boss_scene" && kGiftBuff.Holds(in.x, in.y);
  });
  const size_t fightTo = FindInput(inputs, fightFrom, [](const Input& in) {
    return in.click && in.scene == "boss_over";
  });
  ASSERT_LT(fightTo, inputs.size()) << "no purchase, or no click on the result";
  int purchases = 0, attacks = 0;
  for (size_t i = fightFrom; i < fightTo; ++i) {
    EXPECT_FALSE(IsTaskInput(inputs[i])) << "a task acted during the fight at " << inputs[i].ms << " ms";
    purchases += inputs[i].click && kGiftBuff.Holds(inputs[i].x, inputs[i].y) ? 1 : 0;
    attacks += inputs[i].click && inputs[i].y > 380 && inputs[i].y < 440 ? 1 : 0;
  }
  EXPECT_EQ(purchases, 2) << Describe(inputs, fightFrom > 12 ? fightFrom - 12 : 0, fightTo);
  EXPECT_GE(attacks, 4) << "the fight step did not press the attack spots";
  // Before the BOSS the tax task clicked its notice.
  EXPECT_LT(FindInput(inputs, 0, IsTaskInput), fightFrom);

  if (!console.win7) {
    // The visit: from the entry click in the hall (the chain parked in the
    // same call) to the Esc that leaves it, no task acts; the return button
    // is clicked on the first two ticks of the way out.
    const size_t visitFrom = FindInput(inputs, fightTo, [](const Input& in) {
      return in.click && in.scene == "arena_hall" && kArenaEntry.Holds(in.x, in.y);
    });
    const size_t visitTo = FindInput(inputs, visitFrom, [](const Input& in) {
      return !in.click && in.key == VK_ESCAPE && in.scene == "arena_hall";
    });
    ASSERT_LT(visitTo, inputs.size()) << "no entry click, or no Esc in the arena hall";
    int returns = 0;
    for (size_t i = visitFrom; i < visitTo; ++i) {
      EXPECT_FALSE(IsTaskInput(inputs[i])) << "a task acted during the visit at " << inputs[i].ms << " ms";
      returns += inputs[i].click && kReturnEdge.Holds(inputs[i].x, inputs[i].y) ? 1 : 0;
    }
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(CountLines(lines, "      进入多人竞技场景"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, BossSideE2E,
                         ::testing::Values(Console{L"winxp64", false, "XP"},
                                           Console{L"win7", true, "WIN7+"}),
                         [](const ::testing::TestParamInfo<Console>& info) {
                           return std::string(info.param.win7 ? "Win7" : "Xp");
                         });

}  // namespace
