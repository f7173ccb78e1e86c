// Farm: a whole visit on both consoles, the harvest lines, the seeds chosen
// by the crop combo, the counters that bound waiting and sowing, the closing
// step of an unchecked entry, and the level hint of the check box.
#include "routine_fixture.h"
#include "routines/farm.h"

namespace lumo_test {
namespace {

using lumo::ConsoleVariant;

constexpr int32_t kWhite = 0xFFFFFF;

using Pts = std::vector<std::pair<int32_t, int32_t>>;
Pts Points(const std::vector<MatchPoint>& points) {
  Pts out;
  for (const MatchPoint& p : points) out.emplace_back(p.x, p.y);
  return out;
}

class FarmTest : public RoutineFixture {
 protected:
  explicit FarmTest(ConsoleVariant variant = ConsoleVariant::XP) : RoutineFixture(variant) {}
  ScriptedScreen& Only(const std::string& name) {
    ScriptedScreen& screen = game.AddScreen(name);
    game.Show(name);
    return screen;
  }
};

class FarmVisitTest : public FarmTest, public ::testing::WithParamInterface<ConsoleVariant> {
 protected:
  FarmVisitTest() : FarmTest(GetParam()) {}
};

// Guide, next page, entry and 立即前往, the field, a ready plot harvested
// (crystal and crop), the play arrow, one sowing, the free plots gone, the
// farm closed.
TEST_P(FarmVisitTest, GuideEntryHarvestSowAndClose) {
  const bool win7 = GetParam() == ConsoleVariant::Win7;
  ScriptedScreen& city = game.AddScreen("city");
  if (win7) {
    city.Picture("pic_exp_button", 900, 50);
  } else {
    city.Text("txt_how_to_get_exp", kWhite, 900, 50);
  }
  city.Picture("pic_guide_icon_a", 950, 50).OnClick(890, 40, 20, 20, "guide-1");
  game.AddScreen("guide-1").Text("txt_next_page", kWhite, 600, 500).OnClick(590, 490, 20, 20, "guide-2");
  game.AddScreen("guide-2")
      .Text("txt_farm_entry", kWhite, 300, 200)
      .Text("txt_go_now", kWhite, 700, 200)
      .Text("txt_next_page", kWhite, 600, 500)
      .OnClick(690, 190, 20, 20, "farm");
  game.AddScreen("farm")
      .Picture("pic_farm_empty_plot", 500, 400)
      .Picture("pic_farm_plot_b", 300, 300)
      .OnClick(290, 290, 20, 20, "plot");
  game.AddScreen("plot")
      .Picture("pic_farm_light_crystal_ready", 350, 250)
      .Picture("pic_farm_crop_ready_a", 320, 280)
      .OnClick(310, 270, 20, 20, "harvested");
  game.AddScreen("harvested").Picture("pic_farm_play_arrow", 800, 100).OnClick(730, 160, 20, 20, "field");
  game.AddScreen("field")
      .Picture("pic_farm_field_strip", 400, 500)
      .Picture("pic_farm_soil_patch", 450, 450)
      .Picture("pic_seed_money_a", 100, 550)
      .Picture("pic_seed_money_b", 130, 550)
      .Picture("pic_seed_exp_a", 160, 550)
      .OnClick(440, 440, 20, 20, "sown");
  game.AddScreen("sown")
      .Picture("pic_seed_money_a", 100, 550)
      .Picture("pic_return_button_edge", 20, 20)
      .OnClick(10, 10, 20, 20, "city-again");
  game.AddScreen("city-again");

  routines->Get<lumo::FarmTask>().step = 11;
  EXPECT_EQ(PlayTask(routines->Get<lumo::FarmTask>()),
            (std::vector<int32_t>{11, 12, 12, 1, 2, 3, 3, 2, 5, 13, 14, 13, 14, 6, 6}));
  EXPECT_EQ(routines->Get<lumo::FarmTask>().step, lumo::FarmTask::kEnd);
  EXPECT_EQ(Points(game.Clicks()), (Pts{
      {900, 50},               // the guide
      {600, 500},              // 下一页
      {700, 200},              // 立即前往
      {300, 300},              // the ready plot
      {350, 270},              // the light crystal
      {320, 280},              // the crop
      {738, 170},              // the play arrow
      {100, 550}, {130, 550},  // 种钱's two seeds
      {400, 500}, {450, 450},  // the free strip, the soil
      {100, 550},              // the seed left
      {20, 20},                // closed
  }));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"]收获光晶*1", "]收获农作物*1"}));
  EXPECT_EQ(routines->Get<lumo::FarmTask>().sow_tick, 2);
  EXPECT_EQ(routines->Get<lumo::FarmTask>().farm_wait_tick, 0);
  // The WIN7+ console reads the entry and 立即前往 from one capture per call.
  EXPECT_EQ(game.Captures(), win7 ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, FarmVisitTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return std::string(info.param == ConsoleVariant::XP ? "Xp" : "Win7");
                         });

// Each console looks for the guide only in its own form; without the guide
// the icons are clicked, and without them the farm is closed.
TEST_F(FarmTest, GuideIconsAndNoGuide) {
  struct Case {
    std::vector<ScriptedItem> shown;
    int32_t step;
    Pts clicks;
  };
  const Case cases[] = {
      {{{"pic_exp_button", -1, 900, 50}}, 6, {}},  // the XP console has no button
      {{{"pic_guide_icon_b", -1, 800, 60}, {"pic_guide_icon_a", -1, 900, 50}}, 11, {{900, 50}}},
      {{{"pic_guide_icon_b", -1, 800, 60}}, 11, {{800, 60}}},
      {{}, 6, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    game.ClearActions();
    Only("guide " + std::to_string(n++)).items = c.shown;
    routines->Get<lumo::FarmTask>().step = 11;
    Call([&] { routines->Get<lumo::FarmTask>().farm_open_guide(); });
    EXPECT_EQ(routines->Get<lumo::FarmTask>().step, c.step);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
  }
}

// Step 3 logs a line for each of a light crystal and a crop found in one
// call; step 5 harvests the same without a line.
TEST_F(FarmTest, HarvestLinesInStepThreeAndNoneInStepFive) {
  struct Case {
    const char* what;
    std::function<void()> routine;
    const char* crop;
    int32_t step;
    std::vector<std::string> lines;
    Pts clicks;
  };
  const Case cases[] = {
      {"step 3, crop b", [&] { routines->Get<lumo::FarmTask>().farm_harvest(); }, "pic_farm_crop_ready_b", 3, {"]收获光晶*1", "]收获农作物*1"},
       {{350, 270}, {320, 280}}},
      {"step 3, crop c", [&] { routines->Get<lumo::FarmTask>().farm_harvest(); }, "pic_farm_crop_ready_c", 2, {"]收获光晶*1"},
       {{350, 270}, {340, 272}}},
      {"step 5, crop b", [&] { routines->Get<lumo::FarmTask>().farm_harvest_last(); }, "pic_farm_crop_ready_b", 5, {},
       {{350, 270}, {320, 280}}},
      {"step 5, crop c", [&] { routines->Get<lumo::FarmTask>().farm_harvest_last(); }, "pic_farm_crop_ready_c", 6, {},
       {{350, 270}, {340, 272}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    const size_t before = Messages().size();
    Only(c.what)
        .Picture("pic_farm_light_crystal_ready", 350, 250)
        .Picture(c.crop, 320, 280);
    routines->Get<lumo::FarmTask>().step = c.step == 2 ? 3 : c.step == 6 ? 5 : c.step;
    Call(c.routine);
    EXPECT_EQ(routines->Get<lumo::FarmTask>().step, c.step);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end()),
              c.lines);
  }
}

TEST_F(FarmTest, PlotsAreClickedBeforeTheEmptyPlotAndThePlayArrowEndsThePass) {
  struct Case {
    std::vector<ScriptedItem> shown;
    int32_t step;
    Pts clicks;
  };
  const Case cases[] = {
      // Columns right to left: the plot further right is taken first.
      {{{"pic_farm_plot_d", -1, 300, 300}, {"pic_farm_plot_d", -1, 600, 300},
        {"pic_farm_empty_plot", -1, 700, 200}}, 3, {{600, 300}}},
      {{{"pic_farm_empty_plot", -1, 500, 400}, {"pic_farm_play_arrow", -1, 800, 100}}, 2, {{467, 400}}},
      {{{"pic_farm_play_arrow", -1, 800, 100}}, 5, {{738, 170}}},
      {{}, 5, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    game.ClearActions();
    Only("plots " + std::to_string(n++)).items = c.shown;
    routines->Get<lumo::FarmTask>().step = 2;
    Call([&] { routines->Get<lumo::FarmTask>().farm_pick_plot(); });
    EXPECT_EQ(routines->Get<lumo::FarmTask>().step, c.step);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
  }
}

TEST_F(FarmTest, TheCropComboChoosesTheSeedsAndNoSelectionSowsNothing) {
  const char* seeds[] = {"pic_seed_money_a",         "pic_seed_money_b", "pic_seed_war_soul_a",
                         "pic_seed_war_soul_b",      "pic_seed_light_crystal_a",
                         "pic_seed_light_crystal_b", "pic_seed_exp_a",   "pic_seed_exp_b"};
  ScriptedScreen& screen = Only("seeds");
  for (int i = 0; i < 8; ++i) screen.Picture(seeds[i], 100 + 50 * i, 550);
  struct Case {
    int index;
    Pts clicks;
  };
  const Case cases[] = {
      {0, {{100, 550}, {150, 550}}}, {1, {{200, 550}, {250, 550}}}, {2, {{300, 550}, {350, 550}}},
      {3, {{400, 550}, {450, 550}}}, {-1, {}},                       {4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    game.ClearActions();
    console.SetComboIndex("组合框8", c.index);
    routines->Get<lumo::FarmTask>().step = 13;
    Call([&] { routines->Get<lumo::FarmTask>().farm_sow(); });
    EXPECT_EQ(routines->Get<lumo::FarmTask>().step, 14);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
  }
}

// With no crop chosen, 13 and 14 alternate, clicking the free plot without
// sowing, until the tenth call of step 14 closes the farm.
TEST_F(FarmTest, WithoutACropTheFreePlotsAreVisitedUntilTheSowLimit) {
  console.SetComboIndex("组合框8", -1);
  Only("field")
      .Picture("pic_farm_field_strip", 400, 500)
      .Picture("pic_farm_soil_patch", 450, 450)
      .Picture("pic_seed_money_a", 100, 550);
  routines->Get<lumo::FarmTask>().step = 13;
  std::vector<int32_t> expected;
  for (int i = 0; i < 10; ++i) expected.insert(expected.end(), {13, 14});
  expected.push_back(6);
  EXPECT_EQ(PlayTask(routines->Get<lumo::FarmTask>(), 30), expected);
  EXPECT_EQ(routines->Get<lumo::FarmTask>().step, lumo::FarmTask::kEnd);  // no farm window left to close
  EXPECT_EQ(routines->Get<lumo::FarmTask>().sow_tick, 0);
  Pts expectedClicks;
  for (int i = 0; i < 9; ++i) expectedClicks.insert(expectedClicks.end(), {{400, 500}, {450, 450}});
  EXPECT_EQ(Points(game.Clicks()), expectedClicks);
}

// The counters: the sowing limit carries over from an earlier visit; the
// field is waited for on eight calls, and its sight clears the wait.
TEST_F(FarmTest, SowLimitSpansVisitsAndTheFieldIsAwaitedEightCalls) {
  Only("field").Picture("pic_farm_field_strip", 400, 500).Picture("pic_farm_empty_plot", 500, 400);
  routines->Get<lumo::FarmTask>().sow_tick = 8;  // left by the visit before
  routines->Get<lumo::FarmTask>().step = 14;
  Call([&] { routines->Get<lumo::FarmTask>().farm_plant(); });
  EXPECT_EQ(routines->Get<lumo::FarmTask>().step, 13);
  routines->Get<lumo::FarmTask>().step = 14;
  Call([&] { routines->Get<lumo::FarmTask>().farm_plant(); });
  EXPECT_EQ(routines->Get<lumo::FarmTask>().step, 6);
  EXPECT_EQ(routines->Get<lumo::FarmTask>().sow_tick, 0);

  routines->Get<lumo::FarmTask>().step = 1;
  routines->Get<lumo::FarmTask>().farm_wait_tick = 5;
  Call([&] { routines->Get<lumo::FarmTask>().farm_wait_field(); });
  EXPECT_EQ(routines->Get<lumo::FarmTask>().step, 2);
  EXPECT_EQ(routines->Get<lumo::FarmTask>().farm_wait_tick, 0);

  Only("loading");
  routines->Get<lumo::FarmTask>().step = 1;
  for (int call = 1; call <= 8; ++call) {
    Call([&] { routines->Get<lumo::FarmTask>().farm_wait_field(); });
    EXPECT_EQ(routines->Get<lumo::FarmTask>().farm_wait_tick, call);
    EXPECT_EQ(routines->Get<lumo::FarmTask>().step, 1);
  }
  Call([&] { routines->Get<lumo::FarmTask>().farm_wait_field(); });
  EXPECT_EQ(routines->Get<lumo::FarmTask>().farm_wait_tick, 0);
  EXPECT_EQ(routines->Get<lumo::FarmTask>().step, 6);
}

// Entered unchecked, the farm task only runs its closing step: an open farm
// window is closed before the maze task begins.
TEST_F(FarmTest, UncheckedTheFarmIsStillClosedBeforeTheMaze) {
  game.AddScreen("farm").Picture("pic_return_button_edge", 20, 20).OnClick(10, 10, 20, 20, "city");
  game.AddScreen("city");
  StartRun({"选择框13"});  // 地下迷宫 only
  ASSERT_TRUE(AdvanceUntil([&] { return !console.Lines().empty(); }));
  const std::vector<lumo::LoggedLine> lines = console.Lines();
  EXPECT_EQ(Messages(), std::vector<std::string>{"]地下迷宫运行中"});
  const std::vector<GameAction> actions = game.Actions();
  ASSERT_EQ(game.Clicks().size(), 1u);
  EXPECT_EQ(Points(game.Clicks()), (Pts{{20, 20}}));
  for (const GameAction& a : actions) {
    if (a.kind == GameAction::kClick) {
      EXPECT_LT(a.ms, lines[0].ms);
    }
  }
  EXPECT_EQ(game.Current(), "city");
}

TEST(FarmHint, OnlyTickingTheBoxShowsTheLevelHintBesideTheCursor) {
  lumo::BalloonHint hint;
  ASSERT_TRUE(lumo::farm_hint(true, 300, 200, hint));
  EXPECT_EQ(hint.text, "Lumo提示您：此功能11级以上使用");
  EXPECT_EQ(hint.x, 320);
  EXPECT_EQ(hint.y, 200);
  lumo::BalloonHint untouched{"before", 1, 2};
  EXPECT_FALSE(lumo::farm_hint(false, 300, 200, untouched));
  EXPECT_EQ(untouched.text, "before");
}

}  // namespace
}  // namespace lumo_test
