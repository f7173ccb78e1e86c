// Recruitment: the entry, three calls of confirming and recruiting, the
// replenishment dialog worked through, and the call count kept across a park.
#include <algorithm>

#include "routine_fixture.h"
#include "routines/recruitment.h"

namespace lumo_test {
namespace {


bool SamePoint(MatchPoint a, MatchPoint b) { return a.x == b.x && a.y == b.y; }

class RecruitTest : public RoutineFixture {
 protected:
  static constexpr MatchPoint kEntry{700, 500};
  static constexpr MatchPoint kRecruitButton{400, 450};
  static constexpr MatchPoint kOkButton{500, 350};

  // The city, whose entry opens the recruitment screen.
  void CityAndRecruitment(bool withOk) {
    game.AddScreen("city")
        .Text("txt_recruit_entry", 0xFFFFFF, kEntry.x, kEntry.y)
        .OnClick(kEntry.x - 5, kEntry.y - 5, 30, 20, "recruit");
    ScriptedScreen& recruit = game.AddScreen("recruit").Text(
        "txt_recruit_button", 0xFFFFFF, kRecruitButton.x, kRecruitButton.y);
    if (withOk) recruit.Text("txt_ok_button", 0xFFFFFF, kOkButton.x, kOkButton.y);
  }

  int ClicksAt(MatchPoint point) {
    int n = 0;
    for (const MatchPoint& c : game.Clicks()) n += SamePoint(c, point) ? 1 : 0;
    return n;
  }
};

constexpr MatchPoint RecruitTest::kEntry;
constexpr MatchPoint RecruitTest::kRecruitButton;
constexpr MatchPoint RecruitTest::kOkButton;

TEST_F(RecruitTest, ThreeCallsEachConfirmThenRecruitBeforeTheTaskMovesOn) {
  CityAndRecruitment(true);
  routines->Get<lumo::RecruitTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::RecruitTask>()), (std::vector<int32_t>{1, 2, 2, 2, 3}));
  EXPECT_EQ(routines->Get<lumo::RecruitTask>().step, lumo::RecruitTask::kEnd);
  EXPECT_EQ(routines->Get<lumo::RecruitTask>().recruit_tick, 0);

  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), 7u);
  EXPECT_TRUE(SamePoint(clicks[0], kEntry));
  for (size_t i = 1; i < clicks.size(); i += 2) {
    EXPECT_TRUE(SamePoint(clicks[i], kOkButton)) << "click " << i;
    EXPECT_TRUE(SamePoint(clicks[i + 1], kRecruitButton)) << "click " << i + 1;
  }
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "]招募了一批士兵"));
}

TEST_F(RecruitTest, WithoutAConfirmationNothingIsLogged) {
  CityAndRecruitment(false);
  game.Show("recruit");
  routines->Get<lumo::RecruitTask>().step = 2;
  EXPECT_EQ(PlayTask(routines->Get<lumo::RecruitTask>()), (std::vector<int32_t>{2, 2, 2, 3}));
  EXPECT_EQ(ClicksAt(kRecruitButton), 3);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RecruitTest, WithoutTheEntryTheTaskGoesStraightToClosing) {
  game.AddScreen("city");
  routines->Get<lumo::RecruitTask>().step = 1;
  EXPECT_EQ(PlayTask(routines->Get<lumo::RecruitTask>()), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(routines->Get<lumo::RecruitTask>().step, lumo::RecruitTask::kEnd);
  EXPECT_TRUE(game.Actions().empty());
}

TEST_F(RecruitTest, TheFirstReplenishmentControlFoundIsClickedAndTheStepStays) {
  const MatchPoint title{300, 200}, confirmA{450, 380}, confirmB{520, 390};
  struct Case {
    const char* what;
    bool title, a, b;
    bool clicked;
    MatchPoint at;
  };
  const Case cases[] = {
      {"dialog title", true, false, false, true, {300 + 276, 200 + 17}},
      {"first confirmation", false, true, false, true, confirmA},
      {"second confirmation", false, false, true, true, confirmB},
      {"title over both confirmations", true, true, true, true, {300 + 276, 200 + 17}},
      {"both confirmations", false, true, true, true, confirmA},
      {"nothing", false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    ScriptedScreen& screen = game.AddScreen(c.what);
    if (c.title) screen.Text("txt_replenish_troops_title", 0xFFFFFF, title.x, title.y);
    if (c.a) screen.Picture("pic_replenish_confirm_a", confirmA.x, confirmA.y);
    if (c.b) screen.Picture("pic_replenish_confirm_b", confirmB.x, confirmB.y);
    game.Show(c.what);
    routines->Get<lumo::RecruitTask>().step = 3;
    Call([&] { routines->Get<lumo::RecruitTask>().recruit_replenish(); });
    EXPECT_EQ(routines->Get<lumo::RecruitTask>().step, c.clicked ? 3 : 4);
    const std::vector<MatchPoint> clicks = game.Clicks();
    ASSERT_EQ(clicks.size(), c.clicked ? 1u : 0u);
    if (c.clicked) {
      EXPECT_TRUE(SamePoint(clicks[0], c.at));
    }
  }
}

TEST_F(RecruitTest, APassParkedInTheRecruitStepShortensTheNextPasssRecruiting) {
  CityAndRecruitment(false);
  StartRun({"选择框35"});  // 招兵 only
  ASSERT_TRUE(AdvanceUntil([&] { return routines->Get<lumo::RecruitTask>().recruit_tick == 1; }, 20000));
  engine.ParkTasks();
  Advance(5000);
  EXPECT_EQ(routines->Get<lumo::RecruitTask>().step, 5);
  EXPECT_EQ(routines->Get<lumo::RecruitTask>().recruit_tick, 1);
  EXPECT_EQ(ClicksAt(kRecruitButton), 1);
  engine.ReleaseTasks();
  ASSERT_TRUE(AdvanceUntil([&] { return routines->Get<lumo::RecruitTask>().step == 4; }, 10000));

  // Stopped and started again: the next pass enters the task afresh.
  engine.start_stop();
  Advance(3000);
  game.Show("city");
  game.ClearActions();
  routines->Get<lumo::RecruitTask>().step = 0;
  engine.start_stop();
  ASSERT_TRUE(AdvanceUntil([&] { return routines->Get<lumo::RecruitTask>().step == 4; }, 30000));
  EXPECT_EQ(ClicksAt(kEntry), 1);
  EXPECT_EQ(ClicksAt(kRecruitButton), 2);  // two calls of step 2, not three
  EXPECT_EQ(routines->Get<lumo::RecruitTask>().recruit_tick, 0);
  const std::vector<std::string> messages = Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "]招兵中"), 2);
}

}  // namespace
}  // namespace lumo_test
