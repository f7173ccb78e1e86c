// Every city routine against a game that cannot answer: a template that
// failed to build is never found, and a game window that is gone finds
// nothing; either way each step takes its not-found course.
#include "routine_fixture.h"

namespace lumo_test {
namespace {

using lumo::ConsoleVariant;

// Every template the six city routines search, all on one screen.
void ScreenWithEverything(ScriptedGame& game) {
  game.AddScreen("everything")
      .Text("txt_build_queue_waiting", lumo::kNoticeGreen, 500, 100)
      .Text("txt_time_required", 0xFFFFFF, 400, 300)
      .Text("txt_interior_hall", 0xFFFFFF, 120, 420)
      .Text("txt_can_levy", lumo::kNoticeGreen, 300, 200)
      .Text("txt_tech_queue_waiting", lumo::kNoticeGreen, 600, 80)
      .Text("兵种生命", 0xFFFFFF, 200, 150)
      .Text("txt_can_challenge", lumo::kNoticeGreen, 450, 120)
      .Text("txt_colosseum_title", 0xFFFFFF, 300, 50)
      .Text("txt_queue_cooldown", 0xFFFFFF, 500, 400)
      .Picture("pic_colosseum_token_icon", 200, 300)
      .Picture("pic_colosseum_side_strip", 900, 200)
      .Text("txt_recruit_entry", 0xFFFFFF, 700, 500)
      .Text("txt_ok_button", 0xFFFFFF, 500, 350)
      .Text("txt_recruit_button", 0xFFFFFF, 400, 450)
      .Text("txt_replenish_troops_title", 0xFFFFFF, 300, 220)
      .Picture("pic_replenish_confirm_a", 450, 380)
      .Picture("pic_replenish_confirm_b", 520, 390)
      .Picture("pic_friend_button", 50, 560)
      .Text("txt_accept_all", 0xFFFFFF, 600, 450)
      .Text("txt_hand_in_char", lumo::kHandInGreen, 850, 200)
      .Text("txt_task_title", 0xFFFFFF, 400, 80)
      .Picture("pic_beige_tab_a", 100, 100)
      .Picture("pic_beige_tab_b", 300, 150);
}

struct StepCase {
  const char* name;  // test name suffix
  int task;          // index in the chain
  int32_t step;
  const char* broken;  // the template that failed to build
  int32_t next;        // the step afterwards
  size_t clicks;
};

class BrokenTemplateTest : public RoutineFixture, public ::testing::WithParamInterface<StepCase> {
 protected:
  void SetUp() override {
    ScreenWithEverything(game);
    console.SetChecked("选择框8", true);  // technology line 1: 兵种生命 once
    console.SetComboIndex("组合框2", 1);
    console.SetText("编辑框11", "1");
  }
};

TEST_P(BrokenTemplateTest, IsNeverFoundWhileTheOtherTemplatesStillAre) {
  const StepCase& c = GetParam();
  game.Break(c.broken);
  TaskAt(c.task).step.store(c.step);
  const lumo::StepRoutine* routine = TaskAt(c.task).Routine(c.step);
  ASSERT_NE(routine, nullptr);
  Call([routine](lumo::RoutineContext&) { (*routine)(); });
  EXPECT_EQ(TaskAt(c.task).step.load(), c.next);
  EXPECT_EQ(game.Clicks().size(), c.clicks);
}

const StepCase kBrokenCases[] = {
    {"BuildQueueNotice", kBuildTask, 1, "txt_build_queue_waiting", lumo::BuildTask::kEnd, 0},
    {"BuildPanelOpensTheLabelInstead", kBuildTask, 2, "txt_time_required", 2, 1},
    {"LevyNotice", kTaxTask, 1, "txt_can_levy", lumo::TaxTask::kEnd, 0},
    {"LevyPanel", kTaxTask, 2, "txt_time_required", 3, 0},
    {"LevyPanelClosing", kTaxTask, 3, "txt_time_required", lumo::TaxTask::kEnd, 0},
    {"TechQueueNotice", kTechTask, 8, "txt_tech_queue_waiting", lumo::TechTask::kEnd, 0},
    {"TechPanelClosing", kTechTask, 6, "txt_time_required", lumo::TechTask::kEnd, 0},
    {"ChallengeNotice", kArenaTask, 1, "txt_can_challenge", lumo::ArenaTask::kEnd, 0},
    {"ColosseumTitleNoDrag", kArenaTask, 2, "txt_colosseum_title", 3, 0},
    {"ColosseumTokenOnlyStripClicked", kArenaTask, 3, "pic_colosseum_token_icon", 3, 1},
    {"RecruitEntry", kRecruitTask, 1, "txt_recruit_entry", 3, 0},
    {"RecruitOkOnlyRecruitClicked", kRecruitTask, 2, "txt_ok_button", 2, 1},
    {"ReplenishTitleConfirmationClicked", kRecruitTask, 3, "txt_replenish_troops_title", 3, 1},
    {"FriendButton", kFriendsTask, 1, "pic_friend_button", 1, 0},
    {"AcceptAll", kFriendsTask, 2, "txt_accept_all", 3, 0},
    {"HandInMark", kFriendsTask, 3, "txt_hand_in_char", 4, 0},
    {"TaskTitle", kFriendsTask, 4, "txt_task_title", 7, 0},
    {"FirstRewardTabSecondClicked", kFriendsTask, 7, "pic_beige_tab_a", 7, 1},
};

INSTANTIATE_TEST_SUITE_P(Steps, BrokenTemplateTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return std::string(info.param.name);
                         });

class GoneWindowTest : public RoutineFixture,
                       public ::testing::WithParamInterface<ConsoleVariant> {
 protected:
  GoneWindowTest() : RoutineFixture(GetParam()) {}
};

TEST_P(GoneWindowTest, EveryStepFindsNothingAndTakesItsNotFoundCourse) {
  ScreenWithEverything(game);
  console.SetChecked("选择框8", true);
  console.SetComboIndex("组合框2", 1);
  console.SetText("编辑框11", "1");
  game.SetWindowGone(true);
  struct Case {
    int task;
    int32_t step, next;
  };
  const Case cases[] = {
      {kBuildTask, 1, lumo::BuildTask::kEnd},     {kBuildTask, 2, 3},
      {kBuildTask, 6, lumo::BuildTask::kEnd},     {kTaxTask, 1, lumo::TaxTask::kEnd},
      {kTaxTask, 2, 3},                       {kTaxTask, 3, lumo::TaxTask::kEnd},
      {kTechTask, 8, lumo::TechTask::kEnd},       {kTechTask, 1, 1},
      {kTechTask, 6, lumo::TechTask::kEnd},       {kArenaTask, 1, lumo::ArenaTask::kEnd},
      {kArenaTask, 2, 3},                     {kArenaTask, 3, 3},
      {kRecruitTask, 1, 3},                   {kRecruitTask, 2, 2},
      {kRecruitTask, 3, lumo::RecruitTask::kEnd}, {kFriendsTask, 1, 1},
      {kFriendsTask, 2, 3},                   {kFriendsTask, 3, 4},
      {kFriendsTask, 4, 7},                   {kFriendsTask, 7, lumo::FriendsTask::kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TaskAt(c.task).row().stepName) + " " +
                 std::to_string(c.step));
    ResetRoutines();
    std::atomic<int32_t>& step = TaskAt(c.task).step;
    step = c.step;
    const lumo::StepRoutine* routine = TaskAt(c.task).Routine(c.step);
    ASSERT_NE(routine, nullptr);
    Call([routine](lumo::RoutineContext&) { (*routine)(); });
    EXPECT_EQ(step, c.next);
  }
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Consoles, GoneWindowTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return info.param == ConsoleVariant::Win7 ? "Win7" : "XP";
                         });

}  // namespace
}  // namespace lumo_test
