// Underground maze: a whole sweep on both consoles, the questions and the
// options that answer them, the floor limit typed from the edit as it is,
// the closing attempts, and every maze run entering the limit.
#include "routine_fixture.h"
#include "routines/maze.h"

namespace lumo_test {
namespace {

using lumo::ConsoleVariant;

constexpr int32_t kWhite = 0xFFFFFF;
const char kResetBox[] = "选择框33";
const char kLimitBox[] = "选择框39";
const char kNoKeyRadio[] = "单选框8";
const char kUseKeyRadio[] = "单选框7";
const char kFloorEdit[] = "编辑框13";
const char kSweepDone[] = "]完成迷宫扫荡";

using Pts = std::vector<std::pair<int32_t, int32_t>>;
Pts Points(const std::vector<MatchPoint>& points) {
  Pts out;
  for (const MatchPoint& p : points) out.emplace_back(p.x, p.y);
  return out;
}

std::vector<std::string> Texts(ScriptedGame& game) {
  std::vector<std::string> texts;
  for (const GameAction& a : game.Actions())
    if (a.kind == GameAction::kText) texts.push_back(a.text);
  return texts;
}

int DoubleClicks(ScriptedGame& game) {
  int n = 0;
  for (const GameAction& a : game.Actions()) n += a.kind == GameAction::kDoubleClick;
  return n;
}

class MazeTest : public RoutineFixture {
 protected:
  explicit MazeTest(ConsoleVariant variant = ConsoleVariant::XP) : RoutineFixture(variant) {}
  ScriptedScreen& Only(const std::string& name) {
    ScriptedScreen& screen = game.AddScreen(name);
    game.Show(name);
    return screen;
  }
  // The maze from the city's guide to the end of the sweep, back to `after`.
  void MazeScreens(bool win7, const std::string& after) {
    ScriptedScreen& city = game.AddScreen("city");
    if (win7) {
      city.Picture("pic_exp_button", 900, 50);
    } else {
      city.Text("txt_how_to_get_exp", kWhite, 900, 50);
    }
    city.OnClick(890, 40, 20, 20, "guide-1");
    game.AddScreen("guide-1").Text("txt_next_page", kWhite, 600, 500).OnClick(590, 490, 20, 20, "guide-2");
    game.AddScreen("guide-2")
        .Text("txt_maze_entry", kWhite, 300, 250)
        .Text("txt_go_now", kWhite, 700, 250)
        .OnClick(690, 240, 20, 20, "abandon");
    game.AddScreen("abandon").Text("txt_confirm_abandon", kWhite, 500, 300).OnClick(490, 346, 20, 20, "reset");
    game.AddScreen("reset").Picture("pic_maze_reset_panel", 400, 300).OnClick(390, 290, 20, 20, "key");
    game.AddScreen("key").Picture("pic_check_mark", 450, 350).OnClick(440, 340, 20, 20, "maze");
    game.AddScreen("maze").Text("txt_maze_title", kWhite, 100, 50).OnClick(232, 423, 20, 20, "sweep");
    game.AddScreen("sweep").Text("txt_maze_sweep_title", kWhite, 300, 150).OnClick(417, 329, 20, 20, "sweeping");
    game.AddScreen("sweeping").Picture("pic_speed_up_button", 500, 500).OnKey(lumo::kEsc, after);
  }
};

class MazeSweepTest : public MazeTest, public ::testing::WithParamInterface<ConsoleVariant> {
 protected:
  MazeSweepTest() : MazeTest(GetParam()) {}
};

TEST_P(MazeSweepTest, GuideQuestionsFloorLimitSweepAndFinish) {
  const bool win7 = GetParam() == ConsoleVariant::Win7;
  MazeScreens(win7, "done");
  game.AddScreen("done");
  routines->Get<lumo::MazeTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::MazeTask>()), (std::vector<int32_t>{1, 2, 2, 3, 3, 3, 4, 5, 5, 5, 5, 5, 6}));
  EXPECT_EQ(routines->Get<lumo::MazeTask>().step, lumo::MazeTask::kEnd);
  EXPECT_EQ(Points(game.Clicks()), (Pts{
      {900, 50},    // the guide
      {600, 500},   // 下一页
      {700, 250},   // 立即前往
      {500, 356},   // give up the current run
      {400, 300},   // reset the maze
      {450, 350},   // no key
      {242, 433},   // the sweep dialog
      {482, 212},   // the floor field (double click)
      {427, 339},   // start the sweep
  }));
  EXPECT_EQ(DoubleClicks(game), 1);
  EXPECT_EQ(Texts(game), std::vector<std::string>{"12"});
  EXPECT_EQ(game.Keys(), std::vector<lumo::KeyCode>{lumo::kEsc});
  EXPECT_EQ(Messages(), std::vector<std::string>{kSweepDone});
  EXPECT_EQ(game.Current(), "done");
  // The WIN7+ console reads 立即前往 from one capture per call of step 2.
  EXPECT_EQ(game.Captures(), win7 ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, MazeSweepTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return std::string(info.param == ConsoleVariant::XP ? "Xp" : "Win7");
                         });

TEST_F(MazeTest, QuestionsAnsweredByTheOptions) {
  struct Case {
    const char* what;
    const char* item;
    bool picture;
    bool reset, noKey;
    int32_t step;
    Pts clicks;
  };
  const Case cases[] = {
      {"abandon", "txt_confirm_abandon", false, true, true, 3, {{500, 356}}},
      {"reset on", "pic_maze_reset_panel", true, true, true, 3, {{500, 300}}},
      {"reset off", "pic_maze_reset_panel", true, false, true, 8, {}},
      {"no key", "pic_check_mark", true, true, true, 4, {{500, 300}}},
      {"use a key", "pic_check_mark", true, true, false, 4, {}},
      {"no question yet", "txt_maze_title", false, true, true, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    ScriptedScreen& screen = Only(c.what);
    if (c.picture) {
      screen.Picture(c.item, 500, 300);
    } else {
      screen.Text(c.item, kWhite, 500, 300);
    }
    console.SetChecked(kResetBox, c.reset);
    console.SetChecked(kNoKeyRadio, c.noKey);
    console.SetChecked(kUseKeyRadio, !c.noKey);
    routines->Get<lumo::MazeTask>().step = 3;
    Call([&] { routines->Get<lumo::MazeTask>().maze_answer(); });
    EXPECT_EQ(routines->Get<lumo::MazeTask>().step, c.step);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
  }
}

// With "是否重置迷宫" off the reset question ends the task through the
// closing step: three attempts (tab a, tab b, Esc), then the end.
TEST_F(MazeTest, ResetRefusedEndsThroughThreeClosingAttempts) {
  console.SetChecked(kResetBox, false);
  Only("reset").Picture("pic_maze_reset_panel", 400, 300);
  game.AddScreen("tab-a").Picture("pic_beige_tab_a", 300, 200).OnClick(290, 190, 20, 20, "tab-b");
  game.AddScreen("tab-b").Picture("pic_beige_tab_b", 350, 250).OnClick(340, 240, 20, 20, "plain");
  game.AddScreen("plain").OnKey(lumo::kEsc, "tab-a");
  routines->Get<lumo::MazeTask>().step = 3;
  Call([&] { routines->Get<lumo::MazeTask>().maze_answer(); });
  ASSERT_EQ(routines->Get<lumo::MazeTask>().step, 8);
  game.Show("tab-a");
  EXPECT_EQ(PlayTask(routines->Get<lumo::MazeTask>()), (std::vector<int32_t>{8, 8, 8, 8}));
  EXPECT_EQ(routines->Get<lumo::MazeTask>().step, lumo::MazeTask::kEnd);
  EXPECT_EQ(routines->Get<lumo::MazeTask>().maze_close_tick, 0);
  EXPECT_EQ(Points(game.Clicks()), (Pts{{300, 200}, {350, 250}}));
  EXPECT_EQ(game.Keys(), std::vector<lumo::KeyCode>{lumo::kEsc});
  EXPECT_TRUE(Messages().empty());
}

// The edit's text is typed as it is, on the third call, whether or not the
// field was double-clicked; the sweep starts on the fourth and the fifth
// moves on.
TEST_F(MazeTest, TheFloorLimitIsTypedFromTheEditAsItIs) {
  struct Case {
    const char* what;
    std::string text;
    bool limit;
  };
  const Case cases[] = {
      {"default", "12", true},
      {"empty", "", true},
      {"not digits", "abc 第7层", true},
      {"very long", std::string(20000, '9'), true},
      {"limit off", "12", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    Only(c.what).Text("txt_maze_sweep_title", kWhite, 300, 150);
    console.SetText(kFloorEdit, c.text);
    console.SetChecked(kLimitBox, c.limit);
    routines->Get<lumo::MazeTask>().step = 5;
    for (int call = 1; call <= 5; ++call) {
      Call([&] { routines->Get<lumo::MazeTask>().maze_sweep_setup(); });
      const std::vector<GameAction> actions = game.Actions();
      EXPECT_EQ(routines->Get<lumo::MazeTask>().step, call < 5 ? 5 : 6) << "call " << call;
      if (call == 1) {
        EXPECT_TRUE(actions.empty());
      }
    }
    EXPECT_EQ(Texts(game), std::vector<std::string>{c.text});
    EXPECT_EQ(DoubleClicks(game), c.limit ? 1 : 0);
    // Double click, text, start click: in this order, one call apart.
    std::vector<GameAction::Kind> kinds;
    for (const GameAction& a : game.Actions()) kinds.push_back(a.kind);
    std::vector<GameAction::Kind> expected;
    if (c.limit) expected.push_back(GameAction::kDoubleClick);
    expected.insert(expected.end(), {GameAction::kText, GameAction::kClick});
    EXPECT_EQ(kinds, expected);
  }
}

TEST_F(MazeTest, WaitingForTheSweepsEnd) {
  struct Case {
    const char* what;
    std::vector<ScriptedItem> shown;
    int32_t step;
    bool done;
  };
  const Case cases[] = {
      {"finished", {{"pic_speed_up_button", -1, 500, 500}}, 7, true},
      {"maze window left open", {{"txt_maze_title", kWhite, 100, 50}}, 8, false},
      {"both", {{"pic_speed_up_button", -1, 500, 500}, {"txt_maze_title", kWhite, 100, 50}}, 8, true},
      {"still sweeping", {}, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    const size_t before = Messages().size();
    Only(c.what).items = c.shown;
    routines->Get<lumo::MazeTask>().step = 6;
    Call([&] { routines->Get<lumo::MazeTask>().maze_wait_finish(); });
    EXPECT_EQ(routines->Get<lumo::MazeTask>().step, c.step);
    EXPECT_EQ(Messages().size(), before + (c.done ? 1 : 0));
    EXPECT_EQ(game.Keys().size(), c.done ? 1u : 0u);
  }
}

TEST_F(MazeTest, WithoutTheGuideTheTaskIsSkipped) {
  Only("nothing");
  routines->Get<lumo::MazeTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::MazeTask>()), std::vector<int32_t>{1});
  EXPECT_EQ(routines->Get<lumo::MazeTask>().step, lumo::MazeTask::kEnd);
  EXPECT_TRUE(game.Actions().empty());
}

// The chain comes round to the maze again after a lap: the second run
// enters the floor limit and starts the sweep like the first.
TEST_F(MazeTest, TwoMazeRunsAfterOneStartBothEnterTheLimit) {
  MazeScreens(false, "city");
  console.SetText(kFloorEdit, "30");
  StartRun({"选择框13"});
  ASSERT_TRUE(AdvanceUntil([&] {
    int done = 0;
    for (const std::string& m : Messages()) done += m == kSweepDone;
    return done == 2;
  }, 600000));
  EXPECT_EQ(Texts(game), (std::vector<std::string>{"30", "30"}));
  EXPECT_EQ(DoubleClicks(game), 2);
  int starts = 0;
  for (const MatchPoint& p : game.Clicks()) starts += p.x == 427 && p.y == 339;
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"]地下迷宫运行中", kSweepDone, "]地下迷宫运行中",
                                                  kSweepDone}));
}

}  // namespace
}  // namespace lumo_test
