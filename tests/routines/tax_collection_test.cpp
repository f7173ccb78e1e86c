// Tax collection: the levy taken once per pass, a panel closed with Esc
// until it is gone, and the hand-overs when nothing is offered.
#include "routine_fixture.h"
#include "routines/tax_collection.h"

namespace lumo_test {
namespace {

using lumo::ConsoleVariant;

class TaxTest : public RoutineFixture {
 protected:
  explicit TaxTest(ConsoleVariant variant = ConsoleVariant::XP) : RoutineFixture(variant) {}

  void CityWithLevy(int32_t colour) {
    game.AddScreen("city").Text("txt_can_levy", colour, 300, 200).OnClick(290, 190, 40, 20, "panel");
    game.AddScreen("panel")
        .Text("txt_time_required", 0xFFFFFF, 400, 150)
        .OnKey(lumo::kEsc, "city-empty");
    game.AddScreen("city-empty");
  }
};

TEST_F(TaxTest, LevyClickedThenButtonThenEscUntilThePanelIsGone) {
  CityWithLevy(lumo::kNoticeGreen);
  routines->Get<lumo::TaxTask>().step = 1;
  Call([&] { routines->Get<lumo::TaxTask>().tax_find_levy(); });
  EXPECT_EQ(routines->Get<lumo::TaxTask>().step, 2);
  Call([&] { routines->Get<lumo::TaxTask>().tax_press_levy(); });
  EXPECT_EQ(routines->Get<lumo::TaxTask>().step, 3);
  Call([&] { routines->Get<lumo::TaxTask>().tax_close_panel(); });
  EXPECT_EQ(routines->Get<lumo::TaxTask>().step, 3);
  Call([&] { routines->Get<lumo::TaxTask>().tax_close_panel(); });
  EXPECT_EQ(routines->Get<lumo::TaxTask>().step, lumo::TaxTask::kEnd);
  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].x, 300);
  EXPECT_EQ(clicks[0].y, 200);
  EXPECT_EQ(clicks[1].x, 400 + 218);
  EXPECT_EQ(clicks[1].y, 150 + 247);
  EXPECT_EQ(game.Keys(), std::vector<lumo::KeyCode>{lumo::kEsc});
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TaxTest, ThroughTheEngineTheTaskHandsOverToTheTechnologyQueue) {
  CityWithLevy(lumo::kNoticeGreen);
  StartRun({"选择框6"});  // 征收 only
  Advance(20000);
  const std::vector<std::string> messages = Messages();
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0], "]征收中");
  EXPECT_EQ(game.Clicks().size(), 2u);
  EXPECT_EQ(game.Current(), "city-empty");
}

TEST_F(TaxTest, OnlyAGreenLevyIsTaken) {
  struct Case {
    const char* what;
    bool shown;
    int32_t colour;
    int32_t nextStep;
  };
  const Case cases[] = {
      {"green levy", true, lumo::kNoticeGreen, 2},
      {"levy in yellow", true, 0x00FFFF, 5},
      {"no levy", false, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    game.AddScreen(c.what).Text(c.shown ? "txt_can_levy" : "nothing", c.colour, 300, 200);
    game.Show(c.what);
    routines->Get<lumo::TaxTask>().step = 1;
    Call([&] { routines->Get<lumo::TaxTask>().tax_find_levy(); });
    EXPECT_EQ(routines->Get<lumo::TaxTask>().step, c.nextStep);
    EXPECT_EQ(game.Clicks().size(), c.nextStep == 2 ? 1u : 0u);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(TaxTest, ALevyWhosePanelNeverShowsEndsAfterTheCloseStep) {
  // The click on "可征收" opens nothing.
  game.AddScreen("city").Text("txt_can_levy", lumo::kNoticeGreen, 300, 200);
  routines->Get<lumo::TaxTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::TaxTask>()), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(routines->Get<lumo::TaxTask>().step, lumo::TaxTask::kEnd);
  EXPECT_EQ(game.Clicks().size(), 1u);  // the levy only
  EXPECT_TRUE(game.Keys().empty());
}

class TaxVariantTest : public TaxTest, public ::testing::WithParamInterface<ConsoleVariant> {
 protected:
  TaxVariantTest() : TaxTest(GetParam()) {}
};

TEST_P(TaxVariantTest, EachCallCapturesOnceOnWin7AndNeverOnXp) {
  CityWithLevy(lumo::kNoticeGreen);
  routines->Get<lumo::TaxTask>().step = 1;
  const int perCall = GetParam() == ConsoleVariant::Win7 ? 1 : 0;
  const std::function<void()> steps[] = {
      nullptr, [&] { routines->Get<lumo::TaxTask>().tax_find_levy(); }, [&] { routines->Get<lumo::TaxTask>().tax_press_levy(); }, [&] { routines->Get<lumo::TaxTask>().tax_close_panel(); }};
  std::vector<int32_t> visited;
  while (routines->Get<lumo::TaxTask>().step != 5 && visited.size() < 10) {
    const int32_t step = routines->Get<lumo::TaxTask>().step;
    visited.push_back(step);
    const int before = game.Captures();
    Call(steps[step]);
    EXPECT_EQ(game.Captures() - before, perCall) << "step " << step;
  }
  // The searches find on the capture what the screen showed.
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3, 3}));
  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1].x, 400 + 218);
  EXPECT_EQ(clicks[1].y, 150 + 247);
}

INSTANTIATE_TEST_SUITE_P(Consoles, TaxVariantTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return info.param == ConsoleVariant::Win7 ? "Win7" : "XP";
                         });

}  // namespace
}  // namespace lumo_test
