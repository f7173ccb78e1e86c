// Bounty hall: a gathering mission from the city map to the end of the
// round, the hall's miss counter, the mission colour, step 2's scan orders
// and confirmations, the keyword priority, the mission kinds' own steps and
// the counters that bound them.
#include "routine_fixture.h"
#include "routines/bounty_hall.h"

namespace lumo_test {
namespace {

using lumo::KeyCode;

constexpr int32_t kPurple = 0xF738A8;
constexpr int32_t kOrange = 0x2EA9D7;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr KeyCode kH = 72, kL = 76, kT = 84;
const char kPurpleRadio[] = "单选框13";
const char kRoundOver[] = "]扫描任务都已做过_此轮悬赏结束_特别提示：10分钟扫描1轮";

std::vector<std::pair<int32_t, int32_t>> Points(const std::vector<MatchPoint>& points) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const MatchPoint& p : points) out.emplace_back(p.x, p.y);
  return out;
}
using Pts = std::vector<std::pair<int32_t, int32_t>>;

class BountyTest : public RoutineFixture {
 protected:
  explicit BountyTest(lumo::ConsoleVariant variant = lumo::ConsoleVariant::XP)
      : RoutineFixture(variant) {
    console.SetChecked(kPurpleRadio, true);
  }
  // A screen of its own showing only `items`, made current.
  ScriptedScreen& Only(const std::string& name) {
    ScriptedScreen& screen = game.AddScreen(name);
    game.Show(name);
    return screen;
  }
};

// The whole course of one timber mission: the label opens the hall, two
// accepting calls, the confirmation, L for the list, the keyword, the mine
// and the timber pile, 交, the return, and a second pass that finds no
// mission left and ends the round on its 16th miss.
TEST_F(BountyTest, AGatheringMissionFromTheCityMapToTheEndOfTheRound) {
  game.AddScreen("city").Text("txt_bounty_hall", kWhite, 400, 300).OnClick(390, 290, 30, 20, "hall");
  game.AddScreen("hall")
      .Text("txt_bounty_title", kWhite, 300, 50)
      .Text("txt_bounty_collect_timber", kPurple, 200, 200)
      .OnClick(640, 210, 20, 20, "accepted");
  game.AddScreen("accepted")
      .Text("txt_bounty_title", kWhite, 300, 50)
      .Text("txt_ok_button", kWhite, 500, 500)
      .OnClick(615, 495, 20, 20, "confirmed");
  game.AddScreen("confirmed").Text("txt_bounty_title", kWhite, 300, 50).OnKey(kL, "list");
  game.AddScreen("list")
      .Text("txt_timber", kWhite, 150, 150)
      .Text("txt_mine_site", kOrange, 600, 300)
      .OnClick(490, 390, 20, 20, "mine");
  game.AddScreen("mine").Text("txt_timber_pile", kWhite, 450, 200).OnClick(440, 285, 20, 20, "gathered");
  game.AddScreen("gathered")
      .Text("txt_hand_in_char", lumo::kHandInGreen, 800, 100)
      .OnClick(790, 90, 20, 20, "handed");
  game.AddScreen("handed").Text("txt_mine_site", kOrange, 600, 20).OnClick(822, 577, 20, 20, "back");
  game.AddScreen("back").Text("txt_bounty_hall", kWhite, 400, 300).OnClick(390, 290, 30, 20, "empty-hall");
  game.AddScreen("empty-hall")
      .Text("txt_bounty_title", kWhite, 300, 50)
      .Picture("pic_bounty_small_icon", 100, 100);

  routines->Get<lumo::BountyTask>().step = 1;
  std::vector<int32_t> expected = {1, 1, 2, 2, 2, 2, 19, 8, 8, 8, 5, 5, 1, 1, 2, 2, 2};
  expected.insert(expected.end(), 16, 19);
  EXPECT_EQ(PlayTask(routines->Get<lumo::BountyTask>(), 100), expected);
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, lumo::BountyTask::kEnd);
  const Pts clicks = Points(game.Clicks());
  const Pts wanted = {
      {400, 300},                  // the hall's label
      {645, 215},                  // the timber mission accepted
      {621, 500},                  // 确定 (third call; the fourth finds none)
      {600 - 103, 300 + 100},      // the mine from "矿场"
      {450, 200 + 95},             // the timber pile
      {800, 100},                  // 交
      {600 - 103, 20 + 100},       // the same call still looks for the mine
      {600 + 232, 20 + 567},       // back from the mine
      {400, 300},                  // the hall's label again
      {100, 100},                  // the list icon: its third call found no 确定
      {300 + 293, 50 + 15},        // the hall closed at the end of the round
  };
  EXPECT_EQ(clicks, wanted);
  EXPECT_EQ(game.Keys(), (std::vector<KeyCode>{kL, kL, lumo::kEsc}));
  EXPECT_EQ(Messages(), std::vector<std::string>{kRoundOver});
  EXPECT_EQ(routines->Get<lumo::BountyTask>().pick_tick, 0);
  EXPECT_EQ(routines->Get<lumo::BountyTask>().scan_miss, 0);
  EXPECT_EQ(routines->Get<lumo::BountyTask>().hall_miss, 0);
}

// routines->Get<lumo::BountyTask>().hall_miss counts the calls that see neither the title nor the label, keeps
// counting over calls that click the label, warns at 2, gives up at 20, and
// only the title clears it.
TEST_F(BountyTest, HallMissesAddUpAcrossLabelClicksAndOnlyTheTitleClearsThem) {
  game.AddScreen("nothing");
  game.AddScreen("label").Text("txt_bounty_hall", kWhite, 400, 300);
  game.AddScreen("title").Text("txt_bounty_title", kWhite, 300, 50).Text("txt_bounty_hall", kWhite, 400, 300);
  struct Visit {
    const char* screen;
    int32_t miss, step;
  };
  const char kWarn[] = "]没有扫描到悬赏大厅请玩家把悬赏大厅放到视野内";
  const char kGiveUp[] = "]悬赏大厅不在视野内_扫描停止";

  routines->Get<lumo::BountyTask>().step = 1;
  const std::vector<Visit> cleared = {{"nothing", 1, 1}, {"label", 1, 1}, {"title", 0, 2}};
  for (const Visit& c : cleared) {
    game.Show(c.screen);
    Call([&] { routines->Get<lumo::BountyTask>().bounty_open_hall(); });
    EXPECT_EQ(routines->Get<lumo::BountyTask>().hall_miss, c.miss) << c.screen;
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, c.step) << c.screen;
  }
  EXPECT_TRUE(Messages().empty());

  routines->Get<lumo::BountyTask>().step = 1;
  game.ClearActions();
  int labelClicks = 0;
  for (int miss = 1; miss <= 20; ++miss) {
    game.Show("nothing");
    Call([&] { routines->Get<lumo::BountyTask>().bounty_open_hall(); });
    if (miss < 20) {
      EXPECT_EQ(routines->Get<lumo::BountyTask>().hall_miss, miss);
      // A label clicked between two misses changes nothing.
      game.Show("label");
      Call([&] { routines->Get<lumo::BountyTask>().bounty_open_hall(); });
      ++labelClicks;
      EXPECT_EQ(routines->Get<lumo::BountyTask>().hall_miss, miss);
      EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 1);
    }
    if (miss == 2) {
      // The warning of the second miss; the label click that follows it, at
      // the same count, repeats it.
      EXPECT_EQ(Messages(), (std::vector<std::string>{kWarn, kWarn}));
    }
  }
  EXPECT_EQ(routines->Get<lumo::BountyTask>().hall_miss, 0);
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, lumo::BountyTask::kEnd);
  EXPECT_EQ(game.Clicks().size(), static_cast<size_t>(labelClicks));
  EXPECT_EQ(Messages(), (std::vector<std::string>{kWarn, kWarn, kGiveUp}));
}

TEST_F(BountyTest, PurpleOnlyWhenDoPurpleIsSelected) {
  struct Case {
    bool purpleOnly;
    int32_t colour;
    bool accepted;
  };
  const Case cases[] = {
      {true, kPurple, true},
      {true, kWhite, false},
      {true, 0xF738AF, true},  // the same colour once masked
      {false, kWhite, true},
      {false, kPurple, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "purple only " << c.purpleOnly << ", colour " << std::hex
                                    << c.colour);
    ResetRoutines();
    game.ClearActions();
    console.SetChecked(kPurpleRadio, c.purpleOnly);
    const std::string name = std::to_string(c.purpleOnly) + std::to_string(c.colour);
    Only(name).Text("txt_bounty_astrology_master", c.colour, 200, 250);
    routines->Get<lumo::BountyTask>().step = 2;
    Call([&] { routines->Get<lumo::BountyTask>().bounty_accept(); });
    EXPECT_EQ(Points(game.Clicks()), c.accepted ? (Pts{{645, 265}}) : Pts{});
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 2);
  }
}

// The first call scans rows bottom-up, the second top-down, the third finds
// 确定 in rings and the calls after it (order 0) top-down for texts; the
// small icon is clicked only when the third call already finds no 确定.
TEST_F(BountyTest, ScanOrdersAndConfirmationsOfStepTwo) {
  Only("missions")
      .Text("txt_bounty_hunter", kPurple, 100, 100)
      .Text("txt_bounty_synthesis_master", kPurple, 100, 140)
      .Text("txt_bounty_hunter", kPurple, 100, 400);
  routines->Get<lumo::BountyTask>().step = 2;
  Call([&] { routines->Get<lumo::BountyTask>().bounty_accept(); });
  Call([&] { routines->Get<lumo::BountyTask>().bounty_accept(); });
  // Each call clicks the first hit of every kind, in the table's order.
  EXPECT_EQ(Points(game.Clicks()), (Pts{{545, 415}, {545, 155}, {545, 115}, {545, 155}}));
  // A list that never empties is accepted from on two calls only.
  Call([&] { routines->Get<lumo::BountyTask>().bounty_accept(); });
  EXPECT_EQ(game.Clicks().size(), 4u);
  EXPECT_EQ(game.Keys(), std::vector<KeyCode>{kL});
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 19);

  struct Case {
    const char* what;
    int okCalls;  // calls from the third on that still show 确定
    Pts clicks;
  };
  const Case cases[] = {
      {"no 确定 on the third call", 0, {{100, 100}}},
      {"确定 on the third and fourth calls", 2, {{621, 300}, {621, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    routines->Get<lumo::BountyTask>().pick_tick = 2;
    routines->Get<lumo::BountyTask>().step = 2;
    game.ClearActions();
    // Two 确定: rings pick the first listed, top-down picks the upper.
    Only(std::string(c.what) + " ok")
        .Text("txt_ok_button", kWhite, 500, 300)
        .Text("txt_ok_button", kWhite, 500, 200)
        .Picture("pic_bounty_small_icon", 100, 100);
    Only(std::string(c.what) + " list").Picture("pic_bounty_small_icon", 100, 100);
    for (int call = 0; call < c.okCalls; ++call) {
      game.Show(std::string(c.what) + " ok");
      Call([&] { routines->Get<lumo::BountyTask>().bounty_accept(); });
      EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 2);
    }
    game.Show(std::string(c.what) + " list");
    Call([&] { routines->Get<lumo::BountyTask>().bounty_accept(); });
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 19);
    EXPECT_EQ(routines->Get<lumo::BountyTask>().pick_tick, 0);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
    EXPECT_EQ(game.Keys(), std::vector<KeyCode>{kL});
    // L, then 600 ms while window events are processed, then the icon.
    const std::vector<GameAction> actions = game.Actions();
    size_t key = 0;
    while (key < actions.size() && actions[key].kind != GameAction::kKey) ++key;
    ASSERT_LT(key + 1, actions.size());
    EXPECT_EQ(actions[key + 1].kind, GameAction::kPause);
    EXPECT_EQ(actions[key + 1].duration, 600);
  }
}

TEST_F(BountyTest, KeywordsAreRecognisedInPriorityOrder) {
  struct Case {
    std::vector<const char*> shown;
    int32_t step;
  };
  const Case cases[] = {
      {{"txt_timber", "txt_arrest"}, 6},
      {{"txt_amethyst", "txt_timber"}, 8},
      {{"txt_brass", "txt_amethyst"}, 7},
      {{"txt_astrology", "txt_brass"}, 9},
      {{"txt_synthesis", "txt_astrology"}, 10},
      {{"txt_synthesis"}, 11},
      {{"txt_synthesis", "txt_brass", "txt_arrest", "txt_timber", "txt_astrology", "txt_amethyst"}, 6},
  };
  int n = 0;
  for (const Case& c : cases) {
    ScriptedScreen& screen = Only("keywords " + std::to_string(n++));
    int32_t y = 100;
    for (const char* name : c.shown) screen.Text(name, kWhite, 200, y += 50);
    routines->Get<lumo::BountyTask>().step = 19;
    Call([&] { routines->Get<lumo::BountyTask>().bounty_identify(); });
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, c.step) << c.shown.front();
  }
  EXPECT_EQ(routines->Get<lumo::BountyTask>().scan_miss, 0);
  EXPECT_TRUE(game.Actions().empty());
}

// Misses of step 19 add up over passes (a found keyword does not clear
// them); the 16th ends the round, with or without the hall's title to close.
TEST_F(BountyTest, TheSixteenthMissOfStepNineteenEndsTheRound) {
  struct Case {
    const char* what;
    bool title;
    Pts clicks;
  };
  const Case cases[] = {
      {"title shown", true, {{593, 65}}},
      {"title gone", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    const size_t linesBefore = Messages().size();
    ScriptedScreen& screen = Only(c.what);
    if (c.title) screen.Text("txt_bounty_title", kWhite, 300, 50);
    Only(std::string(c.what) + " mission").Text("txt_brass", kWhite, 200, 200);
    routines->Get<lumo::BountyTask>().step = 19;
    for (int miss = 1; miss <= 15; ++miss) {
      game.Show(c.what);
      Call([&] { routines->Get<lumo::BountyTask>().bounty_identify(); });
      ASSERT_EQ(routines->Get<lumo::BountyTask>().step, 19);
      if (miss == 10) {
        game.Show(std::string(c.what) + " mission");
        Call([&] { routines->Get<lumo::BountyTask>().bounty_identify(); });
        EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 9);
        routines->Get<lumo::BountyTask>().step = 19;
      }
    }
    EXPECT_EQ(routines->Get<lumo::BountyTask>().scan_miss, 15);
    EXPECT_EQ(Messages().size(), linesBefore);
    game.Show(c.what);
    Call([&] { routines->Get<lumo::BountyTask>().bounty_identify(); });
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, lumo::BountyTask::kEnd);
    EXPECT_EQ(routines->Get<lumo::BountyTask>().scan_miss, 0);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
    EXPECT_EQ(game.Keys(), std::vector<KeyCode>{lumo::kEsc});
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), linesBefore + 1);
    EXPECT_EQ(messages.back(), kRoundOver);
  }
}

// Steps 6-9 open the task list, hand in a green 交, and (7-9) gather at the
// resource or go to the mine, each with its own offsets.
TEST_F(BountyTest, MissionStepsGatherTheirOwnResource) {
  struct Case {
    int32_t step;
    const char* item;
    int32_t colour;
    Pts clicks;
  };
  const Case cases[] = {
      {7, "txt_amethyst_mine", kWhite, {{500, 300}}},
      {8, "txt_timber_pile", kWhite, {{500, 395}}},
      {9, "txt_brass_mine", kWhite, {{500, 300}}},
      {7, "txt_mine_site", kOrange, {{397, 400}}},
      {8, "txt_mine_site", kOrange, {{397, 400}}},
      {9, "txt_mine_site", kOrange, {{178, 405}}},
      {9, "txt_mine_site", kWhite, {}},          // not in orange: not the mine
      {6, "txt_mine_site", kOrange, {}},         // an arrest gathers nothing
      {8, "txt_amethyst_mine", kWhite, {}},      // another mission's resource
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " " << c.item);
    game.ClearActions();
    Only("mission " + std::to_string(n++)).Text(c.item, c.colour, 500, 300);
    routines->Get<lumo::BountyTask>().step = c.step;
    Call([&] { routines->Get<lumo::BountyTask>().bounty_mission(c.step); });
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, c.step);
  }

  // Task list and 交 in one call, on the screen-sized region; gathering still
  // follows in the same call.
  game.ClearActions();
  Only("hand in")
      .Text("txt_task_title", kWhite, 300, 40)
      .Text("txt_hand_in_char", lumo::kHandInGreen, 1100, 700)
      .Text("txt_brass_mine", kWhite, 200, 200);
  routines->Get<lumo::BountyTask>().step = 9;
  Call([&] { routines->Get<lumo::BountyTask>().bounty_mission(9); });
  EXPECT_EQ(Points(game.Clicks()), (Pts{{463, 532}, {1100, 700}, {200, 200}}));
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 5);
}

TEST_F(BountyTest, AstrologyTakesThreeFreeReadingsThenHandsIn) {
  Only("workshop").Text("txt_task_title", kWhite, 300, 40).Text("txt_free_available", kWhite, 400, 200);
  routines->Get<lumo::BountyTask>().step = 10;
  for (int reading = 1; reading <= 3; ++reading) {
    Call([&] { routines->Get<lumo::BountyTask>().bounty_astrology(); });
    EXPECT_EQ(routines->Get<lumo::BountyTask>().astro_tick, reading);
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 10);
  }
  Call([&] { routines->Get<lumo::BountyTask>().bounty_astrology(); });
  EXPECT_EQ(routines->Get<lumo::BountyTask>().astro_tick, 0);
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 5);
  Only("closed");
  routines->Get<lumo::BountyTask>().step = 10;
  Call([&] { routines->Get<lumo::BountyTask>().bounty_astrology(); });
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 10);
  EXPECT_EQ(Points(game.Clicks()),
            (Pts{{300, 40}, {400, 341}, {300, 40}, {400, 341}, {300, 40}, {400, 341}, {300, 40}}));
  EXPECT_EQ(game.Keys(), (std::vector<KeyCode>{kH, kH}));
}

// Synthesis: T opens the blacksmith, the slot, the stone list and the stone,
// then step 22 ends on its third call whatever the confirmations found.
TEST_F(BountyTest, SynthesisThroughTheBlacksmithAndAlwaysOutOnTheThirdConfirmCall) {
  Only("city").OnKey(kT, "smith");
  game.AddScreen("smith").Text("txt_blacksmith_title", kWhite, 500, 100);
  routines->Get<lumo::BountyTask>().step = 11;
  Call([&] { routines->Get<lumo::BountyTask>().bounty_synthesis(); });
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 11);
  Call([&] { routines->Get<lumo::BountyTask>().bounty_synthesis(); });
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 21);
  Call([&] { routines->Get<lumo::BountyTask>().bounty_choose_stone(); });
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 21);
  game.AddScreen("stones")
      .Text("txt_lucky_stone_level", kWhite, 300, 400)
      .Text("txt_lucky_stone_level", kWhite, 300, 300);
  game.Show("stones");
  Call([&] { routines->Get<lumo::BountyTask>().bounty_choose_stone(); });  // rows top-down: the upper stone
  EXPECT_EQ(routines->Get<lumo::BountyTask>().step, 22);
  EXPECT_EQ(Points(game.Clicks()), (Pts{{451, 142}, {283, 430}, {300, 300}}));
  EXPECT_EQ(game.Keys(), std::vector<KeyCode>{kT});

  struct Case {
    const char* what;
    std::vector<const char*> shown;
    Pts clicks;  // the first two calls, then the third's
  };
  const Case cases[] = {
      {"确定 shown", {"txt_ok_button", "txt_blacksmith_title"}, {{400, 450}, {400, 450}, {842, 100}}},
      {"blacksmith only", {"txt_blacksmith_title"}, {{618, 466}, {618, 466}, {842, 100}}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    ScriptedScreen& screen = Only(c.what);
    for (const char* name : c.shown)
      screen.Text(name, kWhite, name == std::string("txt_ok_button") ? 400 : 500,
                  name == std::string("txt_ok_button") ? 450 : 100);
    routines->Get<lumo::BountyTask>().step = 22;
    for (int call = 1; call <= 3; ++call) {
      Call([&] { routines->Get<lumo::BountyTask>().bounty_confirm_smith(); });
      EXPECT_EQ(routines->Get<lumo::BountyTask>().step, call < 3 ? 22 : 5) << "call " << call;
    }
    EXPECT_EQ(routines->Get<lumo::BountyTask>().smith_tick, 0);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
  }
}

TEST_F(BountyTest, HandInAndReturnToTheHall) {
  struct Case {
    const char* what;
    std::vector<ScriptedItem> shown;
    Pts clicks;
    int32_t step;
  };
  const Case cases[] = {
      {"交 shown", {{"txt_hand_in_char", lumo::kHandInGreen, 800, 100}, {"txt_task_title", kWhite, 300, 40}},
       {{800, 100}}, 5},
      {"交 in another green", {{"txt_hand_in_char", lumo::kNoticeGreen, 800, 100}}, {}, 1},
      {"question and mine",
       {{"txt_confirm_whether", kWhite, 400, 300}, {"txt_mine_site", kOrange, 600, 20}},
       {{357, 354}, {832, 587}}, 5},
      {"task window stays", {{"txt_task_title", kWhite, 300, 40}}, {{463, 532}, {740, 42}}, 5},
      {"nothing left", {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    Only(c.what).items = c.shown;
    routines->Get<lumo::BountyTask>().step = 5;
    Call([&] { routines->Get<lumo::BountyTask>().bounty_hand_in(); });
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
    EXPECT_EQ(routines->Get<lumo::BountyTask>().step, c.step);
  }
}

// Checked, the engine enters at step 1 with its line; a hall that never
// shows ends the task on the 20th call and the chain goes on to the farm.
TEST_F(BountyTest, ThroughTheEngineAHallOutOfViewHandsOverToTheFarm) {
  game.AddScreen("city");
  StartRun({"选择框4", "选择框7"});
  ASSERT_TRUE(AdvanceUntil([&] {
    const std::vector<std::string> m = Messages();
    return !m.empty() && m.back() == "]农场运行中";
  }));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"]悬赏任务中",
                                                  "]没有扫描到悬赏大厅请玩家把悬赏大厅放到视野内",
                                                  "]悬赏大厅不在视野内_扫描停止", "]农场运行中"}));
}

}  // namespace
}  // namespace lumo_test
