// Friend requests and daily tasks: the friend list accepted, green "交"
// handed in one per call, the daily task pressed, reward tabs clicked until
// none is left, and the friend button's give-up counter.
#include "routine_fixture.h"
#include "routines/friends_daily.h"

namespace lumo_test {
namespace {


bool SamePoint(MatchPoint a, MatchPoint b) { return a.x == b.x && a.y == b.y; }

class FriendsTest : public RoutineFixture {
 protected:
  // Searches the action list for each Esc and the sleep right before it.
  struct EscAfterSleep {
    int32_t sleptMs;
    int64_t escDelayMs;  // from the start of the sleep to the Esc
  };
  std::vector<EscAfterSleep> Escapes() {
    std::vector<EscAfterSleep> out;
    const std::vector<GameAction> actions = game.Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
      if (actions[i].kind != GameAction::kKey) continue;
      EXPECT_EQ(actions[i].key, lumo::kEsc);
      if (i == 0 || actions[i - 1].kind != GameAction::kSleep) {
        out.push_back({0, 0});
        continue;
      }
      out.push_back({actions[i - 1].duration, actions[i].ms - actions[i - 1].ms});
    }
    return out;
  }
};

TEST_F(FriendsTest, RequestsAcceptedTasksHandedInAndRewardTabsCleared) {
  game.AddScreen("city").Picture("pic_friend_button", 50, 560).OnClick(40, 550, 20, 20, "friends");
  game.AddScreen("friends").Text("txt_accept_all", 0xFFFFFF, 600, 450).OnKey(lumo::kEsc, "tasks");
  // Two tasks to hand in; the lower one comes first.
  game.AddScreen("tasks")
      .Text("txt_task_title", 0xFFFFFF, 400, 80)
      .Text("txt_hand_in_char", lumo::kHandInGreen, 850, 200)
      .Text("txt_hand_in_char", lumo::kHandInGreen, 850, 260)
      .OnClick(840, 250, 20, 20, "tasks-one");
  game.AddScreen("tasks-one")
      .Text("txt_task_title", 0xFFFFFF, 400, 80)
      .Text("txt_hand_in_char", lumo::kHandInGreen, 850, 200)
      .OnClick(840, 190, 20, 20, "tasks-none");
  game.AddScreen("tasks-none").Text("txt_task_title", 0xFFFFFF, 400, 80).OnKey(lumo::kEsc, "rewards");
  // Outside the 1000 x 600 game window's box but on the screen: this task
  // searches the screen-sized region.
  game.AddScreen("rewards").Picture("pic_beige_tab_a", 1100, 700).OnClick(1090, 690, 20, 20, "rewards-b");
  game.AddScreen("rewards-b").Picture("pic_beige_tab_b", 300, 150).OnClick(290, 140, 20, 20, "done");
  game.AddScreen("done");

  routines->Get<lumo::FriendsTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::FriendsTask>()), (std::vector<int32_t>{1, 2, 3, 3, 3, 4, 7, 7, 7}));
  EXPECT_EQ(routines->Get<lumo::FriendsTask>().step, lumo::FriendsTask::kEnd);
  EXPECT_EQ(routines->Get<lumo::FriendsTask>().friends_tick, 0);
  EXPECT_EQ(game.Current(), "done");

  const MatchPoint expected[] = {{50, 560},  {600, 450},  {850, 260},  {850, 200},
                                 {400 + 163, 80 + 492},  {1100, 700}, {300, 150}};
  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), std::size(expected));
  for (size_t i = 0; i < clicks.size(); ++i)
    EXPECT_TRUE(SamePoint(clicks[i], expected[i])) << "click " << i << " at " << clicks[i].x
                                                   << ", " << clicks[i].y;

  const std::vector<EscAfterSleep> escapes = Escapes();
  ASSERT_EQ(escapes.size(), 2u);
  EXPECT_EQ(escapes[0].sleptMs, 500);
  EXPECT_EQ(escapes[0].escDelayMs, 500);
  EXPECT_EQ(escapes[1].sleptMs, 800);
  EXPECT_EQ(escapes[1].escDelayMs, 800);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"]处理好友申请", "]完成日常任务"}));
}

TEST_F(FriendsTest, AcceptAndDailyStepsPressEscAfterTheirWaitEvenWithNothingShown) {
  struct Case {
    const char* what;
    std::function<void()> routine;
    int32_t step, next, waitMs;
  };
  const Case cases[] = {
      {"no 全部同意", [&] { routines->Get<lumo::FriendsTask>().friends_accept(); }, 2, 3, 500},
      {"no task window", [&] { routines->Get<lumo::FriendsTask>().friends_daily_task(); }, 4, 7, 800},
  };
  game.AddScreen("empty");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    routines->Get<lumo::FriendsTask>().step = c.step;
    Call(c.routine);
    EXPECT_EQ(routines->Get<lumo::FriendsTask>().step, c.next);
    EXPECT_TRUE(game.Clicks().empty());
    const std::vector<EscAfterSleep> escapes = Escapes();
    ASSERT_EQ(escapes.size(), 1u);
    EXPECT_EQ(escapes[0].sleptMs, c.waitMs);
    EXPECT_EQ(escapes[0].escDelayMs, c.waitMs);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FriendsTest, OnlyAHandInMarkInItsOwnGreenIsClicked) {
  struct Case {
    const char* what;
    int32_t colour;
    bool clicked;
  };
  const Case cases[] = {
      {"hand-in green", lumo::kHandInGreen, true},
      {"notice green", lumo::kNoticeGreen, false},
      {"white", 0xFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    game.AddScreen(c.what).Text("txt_hand_in_char", c.colour, 850, 200);
    game.Show(c.what);
    routines->Get<lumo::FriendsTask>().step = 3;
    Call([&] { routines->Get<lumo::FriendsTask>().friends_hand_in(); });
    EXPECT_EQ(routines->Get<lumo::FriendsTask>().step, c.clicked ? 3 : 4);
    EXPECT_EQ(game.Clicks().size(), c.clicked ? 1u : 0u);
  }
}

TEST_F(FriendsTest, AMissingFriendButtonIsGivenUpOnTheSixthCallThenOnTheSecondOfLaterPasses) {
  game.AddScreen("empty");
  struct After {
    int32_t step, tick;
  };
  const std::vector<After> firstPass = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {3, 4}};
  const std::vector<After> laterPass = {{1, 5}, {3, 4}};
  for (int pass = 1; pass <= 3; ++pass) {
    routines->Get<lumo::FriendsTask>().step = 1;
    for (const After& after : pass == 1 ? firstPass : laterPass) {
      Call([&] { routines->Get<lumo::FriendsTask>().friends_open(); });
      EXPECT_EQ(routines->Get<lumo::FriendsTask>().step, after.step) << "pass " << pass;
      EXPECT_EQ(routines->Get<lumo::FriendsTask>().friends_tick, after.tick) << "pass " << pass;
    }
  }
  EXPECT_TRUE(game.Actions().empty());
}

TEST_F(FriendsTest, AButtonFoundOnTheGiveUpCallStillOpensTheFriendList) {
  game.AddScreen("empty");
  game.AddScreen("city").Picture("pic_friend_button", 50, 560);
  routines->Get<lumo::FriendsTask>().step = 1;
  for (int i = 0; i < 5; ++i) Call([&] { routines->Get<lumo::FriendsTask>().friends_open(); });
  ASSERT_EQ(routines->Get<lumo::FriendsTask>().friends_tick, 5);
  game.Show("city");
  Call([&] { routines->Get<lumo::FriendsTask>().friends_open(); });
  EXPECT_EQ(routines->Get<lumo::FriendsTask>().step, 2);
  EXPECT_EQ(routines->Get<lumo::FriendsTask>().friends_tick, 0);
  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(SamePoint(clicks[0], MatchPoint{50, 560}));
}

}  // namespace
}  // namespace lumo_test
