// Arena: the challenge notice, the drag on the colosseum screen, and the
// fight step's cooldown check every fifth call and watchdog every twelfth.
#include "routine_fixture.h"
#include "routines/arena.h"

namespace lumo_test {
namespace {


class ArenaTest : public RoutineFixture {
 protected:
  void Fight() { Call([&] { routines->Get<lumo::ArenaTask>().arena_fight(); }); }
};

TEST_F(ArenaTest, AChallengeOpensTheColosseumAndDragsOnce) {
  game.AddScreen("city")
      .Text("txt_can_challenge", lumo::kNoticeGreen, 450, 120)
      .OnClick(440, 110, 40, 20, "colosseum");
  game.AddScreen("colosseum")
      .Text("txt_colosseum_title", 0xFFFFFF, 300, 50)
      .Text("txt_queue_cooldown", 0xFFFFFF, 500, 400)
      .OnKey(lumo::kEsc, "city-done");
  game.AddScreen("city-done");
  routines->Get<lumo::ArenaTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::ArenaTask>()), (std::vector<int32_t>{1, 2, 3, 3, 3, 3, 3}));
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().step, lumo::ArenaTask::kEnd);
  EXPECT_EQ(Messages(), std::vector<std::string>{"]竞技开始"});
  EXPECT_EQ(game.Current(), "city-done");

  // The drag: S = title + (80, 187), down at S, moved 10 down with the left
  // button held, 600 ms, released by a click there.
  std::vector<GameAction> drag;
  for (const GameAction& a : game.Actions())
    if (a.screen == "colosseum") drag.push_back(a);
  ASSERT_EQ(drag.size(), 5u);  // the drag's four actions, then the cooldown's Esc
  EXPECT_EQ(drag[0].kind, GameAction::kLeftDown);
  EXPECT_EQ(drag[0].point.x, 380);
  EXPECT_EQ(drag[0].point.y, 237);
  EXPECT_EQ(drag[1].kind, GameAction::kMouseMove);
  EXPECT_EQ(drag[1].point.x, 380);
  EXPECT_EQ(drag[1].point.y, 247);
  EXPECT_EQ(drag[1].state, lumo::kLeftButtonHeld);
  EXPECT_EQ(drag[2].kind, GameAction::kSleep);
  EXPECT_EQ(drag[2].duration, 600);
  EXPECT_EQ(drag[3].kind, GameAction::kClick);
  EXPECT_EQ(drag[3].point.x, 380);
  EXPECT_EQ(drag[3].point.y, 247);
  EXPECT_EQ(drag[3].ms - drag[1].ms, 600);
  EXPECT_EQ(drag[4].kind, GameAction::kKey);
  EXPECT_EQ(drag[4].key, lumo::kEsc);
}

TEST_F(ArenaTest, WithoutAGreenChallengeTheTaskEndsAfterOneCall) {
  game.AddScreen("city").Text("txt_can_challenge", 0xFFFFFF, 450, 120);
  routines->Get<lumo::ArenaTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::ArenaTask>()), std::vector<int32_t>{1});
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().step, lumo::ArenaTask::kEnd);
  EXPECT_TRUE(game.Actions().empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ArenaTest, WithoutTheTitleNoDragIsMadeButTheFightStillFollows) {
  game.AddScreen("elsewhere");
  routines->Get<lumo::ArenaTask>().step = 2;
  Call([&] { routines->Get<lumo::ArenaTask>().arena_open(); });
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().step, 3);
  EXPECT_TRUE(game.Actions().empty());
}

TEST_F(ArenaTest, TheFightEndsOnTheFifthCallWhenCoolingOrTheTwelfthWhenStuck) {
  struct Case {
    const char* what;
    bool cooldownShown;
    bool titleShown;
    int endsOnCall;
    bool failureLine;
  };
  const Case cases[] = {
      {"cooldown notice from the start", true, false, 5, false},
      {"cooldown notice over the colosseum", true, true, 5, false},
      {"colosseum stuck without cooldown", false, true, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    ScriptedScreen& screen = game.AddScreen(c.what)
                                 .Picture("pic_colosseum_token_icon", 200, 300)
                                 .Picture("pic_colosseum_side_strip", 900, 200);
    if (c.cooldownShown) screen.Text("txt_queue_cooldown", 0xFFFFFF, 500, 400);
    if (c.titleShown) screen.Text("txt_colosseum_title", 0xFFFFFF, 300, 50);
    game.Show(c.what);
    const size_t linesBefore = Messages().size();
    routines->Get<lumo::ArenaTask>().step = 3;
    int calls = 0;
    while (routines->Get<lumo::ArenaTask>().step == 3 && calls < 30) {
      ++calls;
      Fight();
    }
    EXPECT_EQ(calls, c.endsOnCall);
    EXPECT_EQ(routines->Get<lumo::ArenaTask>().step, lumo::ArenaTask::kEnd);
    // Both challenge controls are pressed in every call.
    EXPECT_EQ(game.Clicks().size(), 2u * calls);
    EXPECT_EQ(game.Keys(), std::vector<lumo::KeyCode>{lumo::kEsc});
    EXPECT_EQ(Messages().size() - linesBefore, c.failureLine ? 1u : 0u);
    if (c.failureLine) {
      EXPECT_EQ(Messages().back(), "]操作失败_下循环修复");
    }
  }
}

TEST_F(ArenaTest, ChecksThatFindNothingStartTheirCountsAgain) {
  game.AddScreen("empty");
  game.AddScreen("cooling and stuck")
      .Text("txt_queue_cooldown", 0xFFFFFF, 500, 400)
      .Text("txt_colosseum_title", 0xFFFFFF, 300, 50)
      .OnKey(lumo::kEsc, "stuck");
  // Esc took the cooldown notice away, but the colosseum is still open.
  game.AddScreen("stuck").Text("txt_colosseum_title", 0xFFFFFF, 300, 50).OnKey(lumo::kEsc, "city");
  game.AddScreen("city");
  routines->Get<lumo::ArenaTask>().step = 3;
  for (int call = 1; call <= 59; ++call) Fight();
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().step, 3);
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().arena_cooldown_tick, 4);   // reset on calls 5, 10, ..., 55
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().arena_fail_tick, 11);      // reset on calls 12, 24, 36, 48
  EXPECT_TRUE(game.Keys().empty());

  // Call 60: both checks are due; the cooldown check runs first.
  game.Show("cooling and stuck");
  Fight();
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().step, lumo::ArenaTask::kEnd);
  EXPECT_EQ(Messages(), std::vector<std::string>{"]操作失败_下循环修复"});
  std::vector<GameAction> keys;
  for (const GameAction& a : game.Actions())
    if (a.kind == GameAction::kKey) keys.push_back(a);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].screen, "cooling and stuck");
  EXPECT_EQ(keys[1].screen, "stuck");
  EXPECT_EQ(game.Current(), "city");
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().arena_cooldown_tick, 0);
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().arena_fail_tick, 0);
}

}  // namespace
}  // namespace lumo_test
