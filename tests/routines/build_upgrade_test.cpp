// Building upgrade: the queue notice, five buildings opened and upgraded in
// turn, an open panel taken first, skipped labels, and the WIN7+ console's
// one capture per call.
#include "routine_fixture.h"
#include "routines/build_upgrade.h"

namespace lumo_test {
namespace {

using lumo::ConsoleVariant;

// The five buildings in visiting order with the offset of each panel's
// upgrade button from its "所需时间".
struct BuildingCase {
  const char* label;
  int32_t dx, dy;
};
constexpr BuildingCase kBuildings[] = {
    {"txt_interior_hall", 257, -26}, {"txt_barracks", 177, -26}, {"txt_warehouse", 175, -23},
    {"txt_dwelling", 175, -23},      {"txt_seminary", 375, -25},
};

// Label i on the city map, and the "所需时间" of its panel.
MatchPoint LabelAt(int i) { return MatchPoint{100 + 150 * i, 420 + 5 * i}; }
MatchPoint PanelTimeAt(int i) { return MatchPoint{300 + 20 * i, 200 + 10 * i}; }

class BuildTest : public RoutineFixture {
 protected:
  explicit BuildTest(ConsoleVariant variant = ConsoleVariant::XP) : RoutineFixture(variant) {}

  // The city with the green queue notice and every building's label; each
  // label opens its panel, Esc closes it.
  void CityWithBuildings() {
    ScriptedScreen& city = game.AddScreen("city");
    city.Text("txt_build_queue_waiting", lumo::kNoticeGreen, 500, 100);
    for (int i = 0; i < 5; ++i) {
      const MatchPoint label = LabelAt(i);
      city.Text(kBuildings[i].label, 0xFFFFFF, label.x, label.y)
          .OnClick(label.x - 5, label.y - 5, 20, 20, std::string("panel") + char('0' + i));
    }
    for (int i = 0; i < 5; ++i) {
      const MatchPoint time = PanelTimeAt(i);
      game.AddScreen(std::string("panel") + char('0' + i))
          .Text("txt_time_required", 0xFFFFFF, time.x, time.y)
          .OnKey(lumo::kEsc, "city");
    }
  }
};

TEST_F(BuildTest, FiveBuildingsAreOpenedThenUpgradedInTurn) {
  CityWithBuildings();
  routines->Get<lumo::BuildTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::BuildTask>()), (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
  EXPECT_EQ(routines->Get<lumo::BuildTask>().step, lumo::BuildTask::kEnd);

  // Each building: its label, then its panel's upgrade button.
  std::vector<MatchPoint> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back(LabelAt(i));
    expected.push_back(lumo::Offset(PanelTimeAt(i), kBuildings[i].dx, kBuildings[i].dy));
  }
  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), expected.size());
  for (size_t i = 0; i < clicks.size(); ++i) {
    EXPECT_EQ(clicks[i].x, expected[i].x) << "click " << i;
    EXPECT_EQ(clicks[i].y, expected[i].y) << "click " << i;
  }

  // Every upgrade click is followed by a 500 ms wait, then Esc.
  const std::vector<GameAction> actions = game.Actions();
  int escapes = 0;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].kind != GameAction::kKey) continue;
    ++escapes;
    EXPECT_EQ(actions[i].key, lumo::kEsc);
    ASSERT_GE(i, 2u);
    EXPECT_EQ(actions[i - 1].kind, GameAction::kPause);
    EXPECT_EQ(actions[i - 1].duration, 500);
    EXPECT_EQ(actions[i - 2].kind, GameAction::kClick);
    EXPECT_EQ(actions[i].ms - actions[i - 2].ms, 500);
  }
  EXPECT_EQ(escapes, 5);
  EXPECT_EQ(game.Current(), "city");

  const std::vector<lumo::LoggedLine> lines = console.Lines();
  ASSERT_EQ(Messages(), std::vector<std::string>{"]建筑成立启动升级"});
  EXPECT_EQ(lines[0].selection, lumo::kSelectNewest);
}

TEST_F(BuildTest, OnlyTheGreenQueueNoticeStartsTheVisit) {
  struct Case {
    const char* what;
    bool shown;
    int32_t colour;
    int32_t nextStep;
  };
  const Case cases[] = {
      {"green notice", true, lumo::kNoticeGreen, 2},
      {"notice in white", true, 0xFFFFFF, 7},
      {"no notice", false, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.AddScreen(c.what).Text(c.shown ? "txt_build_queue_waiting" : "nothing", c.colour, 500,
                                100);
    game.Show(c.what);
    const size_t linesBefore = Messages().size();
    routines->Get<lumo::BuildTask>().step = 1;
    Call([&] { routines->Get<lumo::BuildTask>().build_check_queue(); });
    EXPECT_EQ(routines->Get<lumo::BuildTask>().step, c.nextStep);
    EXPECT_EQ(Messages().size() - linesBefore, c.nextStep == 2 ? 1u : 0u);
    EXPECT_TRUE(game.Actions().empty());
  }
}

TEST_F(BuildTest, AnOpenPanelIsUpgradedFirstWhateverBuildingItBelongsTo) {
  // A panel left open over the city: the interior hall's label shows too.
  game.AddScreen("panel")
      .Text("txt_time_required", 0xFFFFFF, 400, 300)
      .Text("txt_interior_hall", 0xFFFFFF, 120, 420)
      .OnKey(lumo::kEsc, "city");
  game.AddScreen("city");
  routines->Get<lumo::BuildTask>().step = 2;
  Call([&] { routines->Get<lumo::BuildTask>().build_upgrade(2); });
  EXPECT_EQ(routines->Get<lumo::BuildTask>().step, 3);
  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].x, 400 + 257);
  EXPECT_EQ(clicks[0].y, 300 - 26);
  EXPECT_EQ(game.Keys(), std::vector<lumo::KeyCode>{lumo::kEsc});
  EXPECT_EQ(game.Current(), "city");
}

TEST_F(BuildTest, WithNoLabelOnScreenTheTaskHandsOverSixPeriodsAfterTheNotice) {
  game.AddScreen("city").Text("txt_build_queue_waiting", lumo::kNoticeGreen, 500, 100);
  StartRun({"选择框2", "选择框6"});  // 升级建筑, 征收
  ASSERT_TRUE(AdvanceUntil([this] { return Messages().size() >= 3; }, 30000));
  const std::vector<lumo::LoggedLine> lines = console.Lines();
  EXPECT_EQ(Messages()[0], "]升级城市运行中");
  EXPECT_EQ(Messages()[1], "]建筑成立启动升级");
  EXPECT_EQ(Messages()[2], "]征收中");
  // Steps 2-6 take one 1600 ms period each, the end value one more.
  EXPECT_EQ(lines[2].ms - lines[1].ms, 6 * 1600);
  EXPECT_TRUE(game.Clicks().empty());
  EXPECT_TRUE(game.Keys().empty());
}

class BuildVariantTest : public BuildTest,
                         public ::testing::WithParamInterface<ConsoleVariant> {
 protected:
  BuildVariantTest() : BuildTest(GetParam()) {}
};

TEST_P(BuildVariantTest, EachCallCapturesOnceOnWin7AndNeverOnXp) {
  CityWithBuildings();
  routines->Get<lumo::BuildTask>().step = 1;
  const int perCall = GetParam() == ConsoleVariant::Win7 ? 1 : 0;
  std::vector<int32_t> steps;
  while (routines->Get<lumo::BuildTask>().step != 7 && steps.size() < 20) {
    const int32_t step = routines->Get<lumo::BuildTask>().step;
    steps.push_back(step);
    const int before = game.Captures();
    if (step == 1)
      Call([&] { routines->Get<lumo::BuildTask>().build_check_queue(); });
    else
      Call([&] { routines->Get<lumo::BuildTask>().build_upgrade(step); });
    EXPECT_EQ(game.Captures() - before, perCall) << "step " << step;
  }
  // Both consoles see the same screens and take the same course.
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
  EXPECT_EQ(game.Clicks().size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Consoles, BuildVariantTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return info.param == ConsoleVariant::Win7 ? "Win7" : "XP";
                         });

}  // namespace
}  // namespace lumo_test
