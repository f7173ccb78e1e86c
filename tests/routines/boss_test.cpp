// BOSS: the clock check against the three start times, the encouragement
// purchases, and a whole fight from the BOSS list to the release of the
// parked task chain.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "routine_fixture.h"
#include "routines/boss.h"

namespace lumo_test {
namespace {


const char kFiredLine[] = "        设置时间已到启动BOSS战斗系统";

class BossTest : public RoutineFixture {
 protected:
  // Lets the virtual clock run to the next h:m:s of the wall clock.
  void AdvanceTo(int hour, int minute, int second = 0) {
    const lumo::LocalTime now = runtime->LocalNow();
    int64_t delta = (hour * 3600 + minute * 60 + second) -
                    (now.hour * 3600 + now.minute * 60 + now.second);
    if (delta < 0) delta += 86400;
    Advance(delta * 1000);
  }
  void Check() {
    Call([&] { routines->boss.check_schedule(); });
  }
  void SetEntry(int entry, bool checked, const std::string& hour, const std::string& minute) {
    static const char* const boxes[] = {"选择框22", "选择框23", "选择框24"};
    static const char* const hours[] = {"编辑框14", "编辑框16", "编辑框18"};
    static const char* const minutes[] = {"编辑框15", "编辑框17", "编辑框19"};
    console.SetChecked(boxes[entry - 1], checked);
    console.SetText(hours[entry - 1], hour);
    console.SetText(minutes[entry - 1], minute);
  }
  int Count(const std::string& message) {
    int n = 0;
    for (const std::string& m : Messages()) n += EndsWith(m, message) ? 1 : 0;
    return n;
  }
  static bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  void SetRunning(bool running) {
    run.forced = running;
  }
  void StartLoop() {
    routines->boss.boss_step = 1;
    ASSERT_TRUE(routines->boss.start_boss_loop());
  }
  bool AllAt(lumo::TaskStep lumo::ChainRow::*value) {
    for (lumo::Task* task : engine.chain())
      if (task->step.load() != task->row().*value) return false;
    return true;
  }
};

TEST_F(BossTest, TheTimerFiresAnEntryOnceInItsMinuteAndShowsTheClock) {
  game.AddScreen("city");
  SetEntry(1, true, "10", "59");
  AdvanceTo(10, 58, 50);
  StartRun({});
  Advance(2 * 60 * 1000);  // to 11:00:50

  const std::vector<lumo::LoggedLine> lines = console.Lines();
  std::vector<lumo::LoggedLine> fired;
  for (const lumo::LoggedLine& l : lines)
    if (EndsWith(l.text, kFiredLine)) fired.push_back(l);
  ASSERT_EQ(fired.size(), 1u);
  // The first check of 10:59 (checks every 3 s from 10:58:53).
  EXPECT_EQ(fired[0].text, "2026年1月1日10时59分2秒" + std::string(kFiredLine));
  EXPECT_EQ(fired[0].selection, lumo::kKeepSelection);
  EXPECT_EQ(console.Text("编辑框14"), "完成");
  EXPECT_EQ(console.Text("编辑框15"), "完成");
  EXPECT_EQ(console.Text("标签25"), "11");
  EXPECT_EQ(console.Text("标签26"), "0");
  EXPECT_EQ(routines->boss.boss_step, 1);  // the loop looks for the BOSS list on a screen without it
}

TEST_F(BossTest, EditsAreReadByTheirLeadingNumber) {
  const std::string huge(400, '9');  // beyond any double
  struct Case {
    const char* what;
    bool checked;
    std::string hour, minute;
    int clockHour, clockMinute;
    bool fires;
  };
  const Case cases[] = {
      {"plain", true, "10", "59", 10, 59, true},
      {"not yet", true, "10", "59", 10, 58, false},
      {"trailing characters", true, "10abc", "59分", 10, 59, true},
      {"unchecked", false, "10", "59", 10, 59, false},
      {"done edits at 0:00", true, "完成", "完成", 0, 0, true},
      {"done edits at other times", true, "完成", "完成", 10, 59, false},
      {"empty edits at 0:00", true, "", "", 0, 0, true},
      {"99 never", true, "99", "99", 23, 59, false},
      {"-1 reads 0", true, "-1", "-1", 0, 0, true},
      {"-1 is not 23", true, "-1", "59", 23, 59, false},
      {"leading blank reads 0", true, " 10", "0", 0, 0, true},
      {"very long number", true, huge, huge, 10, 59, false},
      {"long number with zeros", true, "0000000000000000000000000010", "59", 10, 59, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    SetEntry(1, c.checked, c.hour, c.minute);
    AdvanceTo(c.clockHour, c.clockMinute, 30);
    const size_t before = console.Lines().size();
    Check();
    EXPECT_EQ(console.Lines().size() - before, c.fires ? 1u : 0u);
    EXPECT_EQ(routines->boss.boss_step, c.fires ? 1 : 0);
    EXPECT_EQ(console.Text("编辑框14"), c.fires ? "完成" : c.hour);
    EXPECT_EQ(console.Text("标签25"), std::to_string(c.clockHour));
    EXPECT_EQ(console.Text("标签26"), std::to_string(c.clockMinute));
    Advance(5000);  // the loop sees the run stopped and ends
    EXPECT_EQ(runtime->LiveThreads(), 0);
  }
}

TEST_F(BossTest, EntriesAtTheSameTimeStartOneLoop) {
  SetEntry(1, true, "15", "59");
  SetEntry(2, true, "15", "59");
  SetEntry(3, false, "15", "59");
  AdvanceTo(15, 59);
  const int64_t started = runtime->ThreadsStarted();
  Check();
  EXPECT_EQ(runtime->ThreadsStarted() - started, 1 + 1);  // the check and one loop
  EXPECT_EQ(Count(kFiredLine), 2);
  EXPECT_EQ(console.Text("编辑框16"), "完成");
  EXPECT_EQ(console.Text("编辑框17"), "完成");
  EXPECT_EQ(console.Text("编辑框18"), "15");
}

TEST_F(BossTest, EncouragementBuysTheChosenKindTheSetNumberOfTimes) {
  struct Case {
    const char* what;
    bool diamond, gift;
    const char* count;
    int diamondClicks, giftClicks, calls;
  };
  const Case cases[] = {
      {"diamonds", true, false, "3", 3, 0, 4},
      {"gift money", false, true, "2", 0, 2, 3},
      {"gift money, count with text", false, true, "2次", 0, 2, 3},
      {"count 0", false, true, "0", 0, 0, 1},
      {"empty count", true, false, "", 0, 0, 1},
      // Nothing can be bought: the fight goes on instead of waiting for ever.
      {"neither kind chosen", false, false, "3", 0, 0, 1},
      {"both kinds (a hand-edited settings file)", true, true, "3", 2, 2, 3},
  };
  game.AddScreen("buffs").Picture("pic_boss_buff_diamond", 300, 200).Picture("pic_boss_buff_gift", 400, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    console.SetChecked("单选框5", c.diamond);
    console.SetChecked("单选框6", c.gift);
    console.SetText("编辑框12", c.count);
    const int lines = Count("        鼓舞完毕");
    routines->boss.boss_step = 2;
    int calls = 0;
    while (routines->boss.boss_step == 2 && calls < 20) {
      ++calls;
      Call([&] { routines->boss.boss_inspire(); });
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(routines->boss.boss_step, 3);
    EXPECT_EQ(routines->boss.inspire_count, 0);
    EXPECT_EQ(Count("        鼓舞完毕"), lines + 1);
    int diamond = 0, gift = 0;
    for (const MatchPoint& p : game.Clicks()) {
      diamond += p.x == 300 ? 1 : 0;
      gift += p.x == 400 ? 1 : 0;
    }
    EXPECT_EQ(diamond, c.diamondClicks);
    EXPECT_EQ(gift, c.giftClicks);
  }
}

TEST_F(BossTest, AConfirmationIsClosedBeforeAnyPurchase) {
  game.AddScreen("confirm").Text("txt_ok_button", 0xFFFFFF, 500, 350).OnClick(490, 340, 20, 20, "buffs");
  game.AddScreen("buffs").Picture("pic_boss_buff_gift", 400, 200);
  console.SetText("编辑框12", "1");
  routines->boss.boss_step = 2;
  Call([&] { routines->boss.boss_inspire(); });
  EXPECT_EQ(routines->boss.inspire_count, 0);
  EXPECT_EQ(game.Current(), "buffs");
  Call([&] { routines->boss.boss_inspire(); });
  EXPECT_EQ(routines->boss.inspire_count, 1);
  ASSERT_EQ(game.Clicks().size(), 2u);
  EXPECT_EQ(game.Clicks()[1].x, 400);
}

// The BOSS list (reached through the side strip), the scene, the fight and
// its end; the result's close button leads back to the city.
class BossFightTest : public BossTest {
 protected:
  void SetUp() override {
    game.AddScreen("city").Picture("pic_boss_enter_strip", 950, 300).OnClick(945, 290, 10, 20, "list");
    // Its first button opens the scene: "挑战时间" + (233, -163).
    game.AddScreen("list").Text("txt_challenge_time", 0xFFFFFF, 400, 450).OnClick(630, 280, 10, 20, "scene");
    game.AddScreen("scene")
        .Text("txt_challenge_time_left", 0xFFFFFF, 500, 500)
        .Picture("pic_boss_buff_gift", 700, 100)
        .Picture("pic_boss_revive_now", 600, 300)
        .Picture("pic_boss_fight_now", 620, 300);
    game.AddScreen("over").Text("txt_battle_over", 0xFFFFFF, 500, 250).OnClick(460, 360, 10, 10, "city");
    console.SetText("编辑框12", "2");
    console.SetChecked("选择框14", true);  // 立即复活
    SetRunning(true);
  }
};

TEST_F(BossFightTest, AFightParksTheChainAndReleasesItWhenTheBattleIsOver) {
  StartLoop();
  ASSERT_TRUE(AdvanceUntil([&] { return routines->boss.boss_step == 2; }, 30000));
  EXPECT_TRUE(AllAt(&lumo::ChainRow::parked));
  EXPECT_EQ(game.Current(), "scene");
  ASSERT_TRUE(AdvanceUntil([&] { return routines->boss.boss_step == 3; }, 30000));
  Advance(5000);  // two fight calls
  game.Show("over");
  ASSERT_TRUE(AdvanceUntil([&] { return routines->boss.boss_step == 4; }, 30000));
  EXPECT_TRUE(AllAt(&lumo::ChainRow::parked));
  ASSERT_TRUE(AdvanceUntil([this] { return runtime->LiveThreads() == 0; }, 30000));
  EXPECT_TRUE(AllAt(&lumo::ChainRow::release));
  EXPECT_EQ(game.Current(), "city");

  std::vector<std::string> messages;
  for (const std::string& m : Messages()) messages.push_back(m.substr(m.find("        ")));
  EXPECT_EQ(messages, (std::vector<std::string>{"        进入BOSS场景", "        鼓舞完毕",
                                                "        BOSS战斗结束"}));
  EXPECT_EQ(console.Lines().back().selection, lumo::kKeepSelection);

  // Every click, in order: the strip, then the list's three buttons in the
  // same call (its "挑战时间" is found once the strip has opened it); the
  // first button again, which opens the scene; two purchases; per fight call
  // the two attack spots and 立即复活 (立即战斗 is not ticked); the end
  // screen's close button.
  using Click = std::pair<std::string, std::pair<int, int>>;
  std::vector<Click> clicks;
  for (const GameAction& a : game.Actions())
    if (a.kind == GameAction::kClick) clicks.push_back({a.screen, {a.point.x, a.point.y}});
  std::vector<Click> expected = {{"city", {950, 300}}, {"list", {633, 365}}, {"list", {633, 445}},
                                 {"list", {633, 287}}, {"scene", {700, 100}}, {"scene", {700, 100}}};
  const Click attack{"scene", {500, 402}};
  const size_t fightCalls = static_cast<size_t>(std::count(clicks.begin(), clicks.end(), attack));
  EXPECT_GE(fightCalls, 2u);
  for (size_t i = 0; i < fightCalls; ++i) {
    expected.push_back(attack);
    expected.push_back({"scene", {500, 410}});
    expected.push_back({"scene", {600, 300}});
  }
  expected.push_back({"over", {464, 366}});
  EXPECT_EQ(clicks, expected);
}

TEST_F(BossFightTest, AStopDuringTheFightLeavesTheChainParkedUntilTheNextStart) {
  StartLoop();
  ASSERT_TRUE(AdvanceUntil([&] { return routines->boss.boss_step == 3; }, 30000));
  SetRunning(false);  // stop
  ASSERT_FALSE(run.Running());
  game.Show("over");
  ASSERT_TRUE(AdvanceUntil([this] { return runtime->LiveThreads() == 0; }, 30000));
  EXPECT_EQ(routines->boss.boss_step, 3);  // no fight call after the stop saw the end
  EXPECT_TRUE(AllAt(&lumo::ChainRow::parked));
  EXPECT_TRUE(routines->boss.start_boss_loop());  // the ended loop left its place free
  Advance(60000);
  EXPECT_TRUE(AllAt(&lumo::ChainRow::parked));

  StartRun({"选择框2"});
  EXPECT_EQ(routines->Get<lumo::BuildTask>().step, 1);
}

TEST_F(BossFightTest, AScheduleFiringDuringAFightStartsItOverInTheSameLoop) {
  SetEntry(2, true, "20", "59");
  AdvanceTo(20, 58);
  StartLoop();
  ASSERT_TRUE(AdvanceUntil([&] { return routines->boss.boss_step == 3; }, 60000));
  AdvanceTo(20, 59);
  Check();  // the running loop enters the scene again and buys the buffs again
  EXPECT_EQ(routines->boss.boss_step, 1);
  EXPECT_FALSE(routines->boss.start_boss_loop());  // the first loop still runs
  ASSERT_TRUE(AdvanceUntil([&] { return routines->boss.boss_step == 3; }, 60000));
  game.Show("over");
  ASSERT_TRUE(AdvanceUntil([this] { return runtime->LiveThreads() == 0; }, 60000));
  EXPECT_EQ(routines->boss.boss_step, 4);
  EXPECT_TRUE(AllAt(&lumo::ChainRow::release));
  EXPECT_EQ(Count("        进入BOSS场景"), 2);
  EXPECT_EQ(Count("        BOSS战斗结束"), 1);
}

}  // namespace
}  // namespace lumo_test
