// The six city tasks run by the task engine: one lap in which every task has
// work to do, and a run that goes on through the chain after the game
// window is gone.
#include <algorithm>

#include "routine_fixture.h"
#include "routines/arena.h"
#include "routines/tech_queue.h"

namespace lumo_test {
namespace {

using lumo::ConsoleVariant;

// The check boxes of the six city tasks and of the bounty task after them.
const std::vector<std::string> kCityTasksAndBounty = {
    "选择框2", "选择框6", "选择框8", "选择框5", "选择框35", "选择框16", "选择框4"};

bool HasLine(const std::vector<std::string>& messages, const std::string& line) {
  return std::find(messages.begin(), messages.end(), line) != messages.end();
}

class CityLapTest : public RoutineFixture {
 protected:
  explicit CityLapTest(ConsoleVariant variant = ConsoleVariant::XP) : RoutineFixture(variant) {}

  // One technology queue line: 兵种生命 once.
  void OneTechnology() {
    console.SetComboIndex("组合框2", 1);
    console.SetText("编辑框11", "1");
  }
};

TEST_F(CityLapTest, EveryTaskDoesItsWorkInChainOrder) {
  OneTechnology();
  game.AddScreen("city")
      .Text("txt_build_queue_waiting", lumo::kNoticeGreen, 500, 100)
      .Text("txt_interior_hall", 0xFFFFFF, 120, 420)
      .OnClick(110, 410, 30, 20, "hall")
      .Text("txt_can_levy", lumo::kNoticeGreen, 300, 200)
      .OnClick(290, 190, 30, 20, "levy")
      .Text("txt_tech_queue_waiting", lumo::kNoticeGreen, 600, 80)
      .OnClick(590, 70, 30, 20, "research")
      .Text("txt_can_challenge", lumo::kNoticeGreen, 450, 120)
      .OnClick(440, 110, 30, 20, "colosseum")
      .Text("txt_recruit_entry", 0xFFFFFF, 700, 500)
      .OnClick(690, 490, 30, 20, "recruit")
      .Picture("pic_friend_button", 50, 560)
      .OnClick(40, 550, 30, 20, "friends");
  game.AddScreen("hall").Text("txt_time_required", 0xFFFFFF, 400, 300).OnKey(lumo::kEsc, "city");
  game.AddScreen("levy").Text("txt_time_required", 0xFFFFFF, 400, 150).OnKey(lumo::kEsc, "city");
  game.AddScreen("research")
      .Text("兵种生命", 0xFFFFFF, 200, 150)
      .Text("txt_time_required", 0xFFFFFF, 800, 560)
      .OnKey(lumo::kEsc, "city");
  game.AddScreen("colosseum")
      .Text("txt_colosseum_title", 0xFFFFFF, 300, 50)
      .Text("txt_queue_cooldown", 0xFFFFFF, 500, 400)
      .OnKey(lumo::kEsc, "city");
  game.AddScreen("recruit")
      .Text("txt_recruit_button", 0xFFFFFF, 400, 450)
      .OnClick(390, 440, 30, 20, "confirm");
  game.AddScreen("confirm")
      .Text("txt_ok_button", 0xFFFFFF, 500, 350)
      .OnClick(490, 340, 30, 20, "recruit")
      .Text("txt_replenish_troops_title", 0xFFFFFF, 300, 200)
      .OnClick(300 + 276 - 10, 200 + 17 - 10, 30, 20, "city");
  game.AddScreen("friends").Text("txt_accept_all", 0xFFFFFF, 600, 450).OnKey(lumo::kEsc, "tasks");
  game.AddScreen("tasks")
      .Text("txt_task_title", 0xFFFFFF, 400, 80)
      .Text("txt_hand_in_char", lumo::kHandInGreen, 850, 200)
      .OnClick(840, 190, 30, 20, "tasks-done");
  game.AddScreen("tasks-done").Text("txt_task_title", 0xFFFFFF, 400, 80).OnKey(lumo::kEsc, "rewards");
  game.AddScreen("rewards").Picture("pic_beige_tab_a", 300, 150).OnClick(290, 140, 30, 20, "city");

  StartRun(kCityTasksAndBounty);
  ASSERT_TRUE(AdvanceUntil([this] { return HasLine(Messages(), "]悬赏任务中"); }, 300000));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "]升级城市运行中",
                            "]建筑成立启动升级",
                            "]征收中",
                            "]升级科技中",
                            "]成功把兵种生命升级",
                            "]竞技中",
                            "]竞技开始",
                            "]招兵中",
                            "]招募了一批士兵",
                            "]招募了一批士兵",
                            "]查看申请好友中",
                            "]处理好友申请",
                            "]完成日常任务",
                            "]悬赏任务中",
                        }));
  EXPECT_EQ(game.Current(), "city");
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[0], 1);
  EXPECT_EQ(routines->Get<lumo::ArenaTask>().arena_cooldown_tick, 0);
}

class GoneMidRunTest : public CityLapTest, public ::testing::WithParamInterface<ConsoleVariant> {
 protected:
  GoneMidRunTest() : CityLapTest(GetParam()) {}
};

TEST_P(GoneMidRunTest, TheChainKeepsHandingOverToTheBountyTask) {
  OneTechnology();
  game.AddScreen("city")
      .Text("txt_build_queue_waiting", lumo::kNoticeGreen, 500, 100)
      .Text("txt_interior_hall", 0xFFFFFF, 120, 420)
      .Text("txt_can_levy", lumo::kNoticeGreen, 300, 200)
      .Text("txt_tech_queue_waiting", lumo::kNoticeGreen, 600, 80)
      .Text("txt_can_challenge", lumo::kNoticeGreen, 450, 120)
      .Text("txt_recruit_entry", 0xFFFFFF, 700, 500)
      .Picture("pic_friend_button", 50, 560);
  StartRun(kCityTasksAndBounty);
  ASSERT_TRUE(AdvanceUntil([&] { return routines->Get<lumo::BuildTask>().step == 2; }, 10000));
  game.SetWindowGone(true);
  ASSERT_TRUE(AdvanceUntil([this] { return HasLine(Messages(), "]悬赏任务中"); }, 300000));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "]升级城市运行中",
                            "]建筑成立启动升级",
                            "]征收中",
                            "]升级科技中",
                            "]竞技中",
                            "]招兵中",
                            "]查看申请好友中",
                            "]悬赏任务中",
                        }));
}

INSTANTIATE_TEST_SUITE_P(Consoles, GoneMidRunTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return info.param == ConsoleVariant::Win7 ? "Win7" : "XP";
                         });

}  // namespace
}  // namespace lumo_test
