// Gold mine: opening and centring the map, the square scan with one drag
// counter per leg, the mine check and attack, closing and the return.
#include <string>
#include <vector>

#include "drag_record.h"
#include "routine_fixture.h"
#include "routines/field_map.h"
#include "routines/gold_mine.h"

namespace lumo_test {
namespace {


constexpr int32_t kYellow = lumo::kMapYellow;

class GoldMineTest : public RoutineFixture {};

TEST_F(GoldMineTest, TheSquareIsSixDragsPerLegAndOneCallThatTurns) {
  game.AddScreen("map");
  routines->Get<lumo::GoldTask>().step = 3;
  const std::vector<int32_t> steps = PlayTask(routines->Get<lumo::GoldTask>(), 28);
  std::vector<int32_t> expected;
  for (int32_t leg = 3; leg <= 6; ++leg) expected.insert(expected.end(), 7, leg);
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(routines->Get<lumo::GoldTask>().step, 3);

  // In a 1000 x 600 window: down (613, 157) -> (613, 515), right (100, 323)
  // -> (795, 323), and back.
  const std::vector<std::string> legs = {"(613, 157) -> (613, 515)", "(100, 323) -> (795, 323)",
                                         "(613, 515) -> (613, 157)", "(795, 323) -> (100, 323)"};
  std::vector<std::string> want, got;
  for (const std::string& leg : legs) want.insert(want.end(), 6, leg);
  for (const Drag& d : Drags(game.Actions())) got.push_back(Text(d));
  EXPECT_EQ(got, want);
  for (const auto& ticks : routines->Get<lumo::GoldTask>().leg_tick) EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(GoldMineTest, TheScanSeesOnlyAboveTheBottomBarAndLeftOfTheLastColumn) {
  // The scan region is (1, 1, W - 1, H - 106): x 1-999, y 1-494.
  struct Case {
    int32_t x, y, colour;
    bool found;
  } const cases[] = {
      {1, 1, kYellow, true},        {999, 494, kYellow, true}, {500, 495, kYellow, false},
      {500, 560, kYellow, false},   {0, 300, kYellow, false},  {500, 300, 0xFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    ResetRoutines();
    game.ClearActions();
    const std::string name = "mine " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                             std::to_string(c.colour);
    game.AddScreen(name).Text("txt_gold_mine", c.colour, c.x, c.y);
    game.Show(name);
    routines->Get<lumo::GoldTask>().step = 3;
    Call([&] { routines->Get<lumo::GoldTask>().gold_scan(3); });
    EXPECT_EQ(routines->Get<lumo::GoldTask>().step, c.found ? 7 : 3);
    EXPECT_EQ(routines->Get<lumo::GoldTask>().leg_tick[lumo::kLegDown], c.found ? 0 : 1);
    EXPECT_EQ(game.Actions().size(), c.found ? 0u : 4u);  // one drag when not seen
  }
}

TEST_F(GoldMineTest, AMineClearsOnlyTheCountOfItsLegAndTheScanResumesDownwards) {
  game.AddScreen("mine")
      .Text("txt_gold_mine", kYellow, 400, 250)
      .OnClick(390, 240, 20, 20, "panel");
  game.AddScreen("panel").Text("txt_attack_wide", 0xFFFFFF, 450, 300).OnClick(440, 290, 20, 20, "map");
  game.AddScreen("map");
  for (int leg = lumo::kLegDown; leg < lumo::kGoldLegs; ++leg) {
    SCOPED_TRACE("leg " + std::to_string(leg));
    ResetRoutines();
    game.Show("mine");
    for (int i = 0; i < lumo::kGoldLegs; ++i) routines->Get<lumo::GoldTask>().leg_tick[i] = i + 2;
    routines->Get<lumo::GoldTask>().step = 3 + leg;
    // Found, checked (the mine clicked, its panel shown), checked again
    // (attack offered), attacked.
    EXPECT_EQ(PlayTask(routines->Get<lumo::GoldTask>(), 4), (std::vector<int32_t>{3 + leg, 7, 7, 8}));
    EXPECT_EQ(routines->Get<lumo::GoldTask>().step, 3);
    for (int i = 0; i < lumo::kGoldLegs; ++i) EXPECT_EQ(routines->Get<lumo::GoldTask>().leg_tick[i], i == leg ? 0 : i + 2) << i;
    EXPECT_EQ(routines->Get<lumo::GoldTask>().mine_miss, 1);  // the panel hid the mine's name once
    EXPECT_EQ(game.Current(), "map");
  }
  // The down leg goes on from the drags it had made.
  routines->Get<lumo::GoldTask>().leg_tick[lumo::kLegDown] = 5;
  game.ClearActions();
  EXPECT_EQ(PlayTask(routines->Get<lumo::GoldTask>(), 2), (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(routines->Get<lumo::GoldTask>().step, 4);
  EXPECT_EQ(Drags(game.Actions()).size(), 1u);
  const std::vector<std::string> perLeg = {"]发现金矿", "]攻击怪物坐标"};
  std::vector<std::string> want;
  for (int leg = 0; leg < lumo::kGoldLegs; ++leg) want.insert(want.end(), perLeg.begin(), perLeg.end());
  EXPECT_EQ(Messages(), want);
}

TEST_F(GoldMineTest, CentringAcceptsEitherHeroButtonOrTheAttackText) {
  struct Case {
    const char* what;
    bool heroB, heroA, attack;
    std::vector<MatchPoint> clicks;
    int32_t next;
    bool logged;
  } const cases[] = {
      {"hero button b (attack not looked for)", true, true, true, {{900, 40}}, 3, true},
      {"hero button a, then attack", false, true, true, {{860, 40}, {1100, 700}}, 3, true},
      {"attack alone", false, false, true, {{1100, 700}}, 3, false},
      {"nothing", false, false, false, {}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    ScriptedScreen& screen = game.AddScreen(c.what);
    if (c.heroB) screen.Picture("pic_hero_button_b", 900, 40);
    if (c.heroA) screen.Picture("pic_hero_button_a", 860, 40);
    // Outside the 1000 x 600 window but on the screen: this step searches
    // the screen-sized region.
    if (c.attack) screen.Text("txt_attack", 0xFFFFFF, 1100, 700);
    game.Show(c.what);
    const size_t lines = Messages().size();
    routines->Get<lumo::GoldTask>().step = 2;
    Call([&] { routines->Get<lumo::GoldTask>().gold_lock_hero(); });
    EXPECT_EQ(routines->Get<lumo::GoldTask>().step, c.next);
    const std::vector<MatchPoint> clicks = game.Clicks();
    ASSERT_EQ(clicks.size(), c.clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
      EXPECT_EQ(clicks[i].x, c.clicks[i].x);
      EXPECT_EQ(clicks[i].y, c.clicks[i].y);
    }
    EXPECT_EQ(Messages().size() - lines, c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_EQ(Messages().back(), "]锁定英雄位置");
    }
  }
}

TEST_F(GoldMineTest, OpeningTheMap) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, MatchPoint>> pictures;
    bool confirm;
    int32_t next;
    std::vector<MatchPoint> clicks;
    std::vector<lumo::KeyCode> keys;
  } const cases[] = {
      {"speed-up window closed first", {{"pic_speed_up_button", {500, 300}}, {"pic_hero_button_a", {860, 40}}},
       true, 1, {}, {lumo::kEsc}},
      {"dialog confirmed", {{"pic_hero_button_a", {860, 40}}}, true, 2, {{477, 253}}, {}},
      {"map already open", {{"pic_hero_button_a", {860, 40}}}, false, 2, {}, {}},
      {"every maze edge clicked",
       {{"pic_maze_edge_a", {10, 100}}, {"pic_maze_edge_b", {20, 200}}, {"pic_maze_edge_c", {30, 300}}},
       false, 1, {{10, 100}, {20, 200}, {30, 300}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    ScriptedScreen& screen = game.AddScreen(c.what);
    for (const auto& picture : c.pictures) screen.Picture(picture.first, picture.second.x, picture.second.y);
    if (c.confirm) screen.Text("txt_confirm_do_you", 0xFFFFFF, 500, 200);
    game.Show(c.what);
    routines->Get<lumo::GoldTask>().step = 1;
    Call([&] { routines->Get<lumo::GoldTask>().gold_open_map(); });
    EXPECT_EQ(routines->Get<lumo::GoldTask>().step, c.next);
    const std::vector<MatchPoint> clicks = game.Clicks();
    ASSERT_EQ(clicks.size(), c.clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
      EXPECT_EQ(clicks[i].x, c.clicks[i].x);
      EXPECT_EQ(clicks[i].y, c.clicks[i].y);
    }
    EXPECT_EQ(game.Keys(), c.keys);
  }
}

TEST_F(GoldMineTest, TheMineCheckReadsThePanel) {
  struct Case {
    const char* what;
    const char* picture;  // besides the mine's name, which is always shown
    bool attack;
    int32_t next;
    std::vector<std::string> log;
    std::vector<lumo::KeyCode> keys;
  } const cases[] = {
      {"attack offered", "pic_gold_mine_grid_icon", true, 8, {}, {}},
      {"full (grid icon)", "pic_gold_mine_grid_icon", false, 9, {"]目前的金矿是满的"}, {}},
      {"full (frame corner)", "pic_gold_mine_frame_corner", false, 9, {"]目前的金矿是满的"}, {}},
      {"close button", "pic_close_x_button", false, 9, {}, {40}},
      {"monster marker", "pic_monster_marker", false, 8, {"]确定金矿坐标"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    const size_t lines = Messages().size();
    ScriptedScreen& screen = game.AddScreen(c.what)
                                 .Text("txt_gold_mine", kYellow, 400, 250)
                                 .Picture(c.picture, 600, 300);
    if (c.attack) screen.Text("txt_attack_wide", 0xFFFFFF, 450, 300);
    game.Show(c.what);
    routines->Get<lumo::GoldTask>().mine_miss = 5;
    routines->Get<lumo::GoldTask>().step = 7;
    Call([&] { routines->Get<lumo::GoldTask>().gold_check_mine(); });
    EXPECT_EQ(routines->Get<lumo::GoldTask>().step, c.next);
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(std::vector<std::string>(messages.begin() + long(lines), messages.end()), c.log);
    EXPECT_EQ(game.Keys(), c.keys);
    EXPECT_TRUE(game.Clicks().empty());
    EXPECT_EQ(routines->Get<lumo::GoldTask>().mine_miss, c.picture == std::string("pic_monster_marker") ? 0 : 5);
  }
}

TEST_F(GoldMineTest, SixChecksWithoutTheMineResumeTheScan) {
  // The mine's name is clicked whenever it shows, and a check that still
  // sees it afterwards is no miss.
  game.AddScreen("mine").Text("txt_gold_mine", kYellow, 400, 250);
  game.AddScreen("gone");
  routines->Get<lumo::GoldTask>().step = 7;
  for (int call = 0; call < 3; ++call) Call([&] { routines->Get<lumo::GoldTask>().gold_check_mine(); });
  EXPECT_EQ(routines->Get<lumo::GoldTask>().mine_miss, 0);
  EXPECT_EQ(game.Clicks().size(), 3u);
  game.Show("gone");
  for (int call = 1; call <= 5; ++call) Call([&] { routines->Get<lumo::GoldTask>().gold_check_mine(); });
  EXPECT_EQ(routines->Get<lumo::GoldTask>().step, 7);
  EXPECT_EQ(routines->Get<lumo::GoldTask>().mine_miss, 5);
  Call([&] { routines->Get<lumo::GoldTask>().gold_check_mine(); });
  EXPECT_EQ(routines->Get<lumo::GoldTask>().step, 3);
  EXPECT_EQ(routines->Get<lumo::GoldTask>().mine_miss, 0);
}

TEST_F(GoldMineTest, ClosingPressesEscThriceThenQUntilTheDialogIsConfirmed) {
  game.AddScreen("map").OnKey(lumo::kKeyQ, "dialog");
  game.AddScreen("dialog").Text("txt_confirm_do_you", 0xFFFFFF, 500, 300);
  routines->Get<lumo::GoldTask>().step = 9;
  EXPECT_EQ(PlayTask(routines->Get<lumo::GoldTask>()), (std::vector<int32_t>{9, 9, 9, 9, 10, 10}));
  EXPECT_EQ(routines->Get<lumo::GoldTask>().step, lumo::GoldTask::kEnd);
  EXPECT_EQ(game.Keys(), (std::vector<lumo::KeyCode>{lumo::kEsc, lumo::kEsc, lumo::kEsc, 81}));
  ASSERT_EQ(game.Clicks().size(), 1u);
  EXPECT_EQ(game.Clicks()[0].x, 477);
  EXPECT_EQ(game.Clicks()[0].y, 353);
  EXPECT_EQ(routines->Get<lumo::GoldTask>().gold_close_tick, 0);
}

TEST_F(GoldMineTest, AWindowSmallerThanTheScanRegionFindsNothingThere) {
  // 300 x 100: the scan region would be 106 pixels short of any height. A
  // region of width or height 0 would mean the whole window.
  ScriptedGame small(*runtime, lumo::ConsoleVariant::XP, lumo::WindowBox{0, 0, 300, 100});
  small.AddScreen("mine").Text("txt_gold_mine", kYellow, 50, 50);
  lumo::RoutineContext smallContext{small, console, options, *runtime, speaker};
  lumo::GoldTask gold(smallContext);
  gold.step = 3;
  Call([&] { gold.gold_scan(3); });
  EXPECT_EQ(gold.step, 3);
  EXPECT_EQ(gold.leg_tick[lumo::kLegDown], 1);
  const std::vector<Drag> drags = Drags(small.Actions());
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(Text(drags[0]), "(-87, 157) -> (-87, 15)");
}

}  // namespace
}  // namespace lumo_test
