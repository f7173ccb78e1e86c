// Multiplayer arena: the room list walked on odd ticks, the ready button,
// rooms a member left, password rooms, the 13:00 rule and the way out; and
// one whole visit from the schedule to the release, on the XP console only.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "routine_fixture.h"
#include "routines/boss.h"
#include "routines/multi_arena.h"

namespace lumo_test {


namespace {

const char kMemberLeftLine[] = "      有人退出_为节约时间启动重新找房间";

template <class Fixture>
void AdvanceToClock(Fixture& f, int hour, int minute) {
  const lumo::LocalTime now = f.runtime->LocalNow();
  int64_t delta = (hour * 3600 + minute * 60) - (now.hour * 3600 + now.minute * 60 + now.second);
  if (delta < 0) delta += 86400;
  f.runtime->RunFor(delta * 1000);
}

// Date-time messages without their date-time text.
std::vector<std::string> Tails(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    const size_t at = l.find("      ");
    out.push_back(at == std::string::npos ? l : l.substr(at));
  }
  return out;
}

using Point = std::pair<int, int>;
std::vector<Point> Points(const std::vector<MatchPoint>& clicks) {
  std::vector<Point> out;
  for (const MatchPoint& p : clicks) out.push_back({p.x, p.y});
  return out;
}

class MultiArenaTest : public RoutineFixture {
 public:
  using RoutineFixture::runtime;
};

TEST_F(MultiArenaTest, RoomsAreClickedOnOddTicksAndTheCounterRestartsAfterTheLastClick) {
  game.AddScreen("list").Text("txt_competition_title", 0xFFFFFF, 500, 100);
  game.AddScreen("empty");
  for (int tick = 1; tick <= 17; ++tick) {
    routines->multiArena.multi_arena_step = 2;
    Call([&] { routines->multiArena.multi_arena_find_room(); });
    EXPECT_EQ(routines->multiArena.multi_arena_step, 4);
  }
  EXPECT_EQ(routines->multiArena.room_tick, 0);
  EXPECT_EQ(Points(game.Clicks()),
            (std::vector<Point>{{287, 195}, {500, 197}, {287, 290}, {500, 283}, {287, 390},
                                {500, 393}, {287, 490}, {500, 497}, {430, 572}}));

  // Without the list's title the last click is tried again on every tick.
  game.ClearActions();
  routines->multiArena.room_tick = 16;
  game.Show("empty");
  for (int i = 0; i < 3; ++i) Call([&] { routines->multiArena.multi_arena_find_room(); });
  EXPECT_EQ(routines->multiArena.room_tick, 19);
  EXPECT_TRUE(game.Clicks().empty());
  game.Show("list");
  Call([&] { routines->multiArena.multi_arena_find_room(); });
  EXPECT_EQ(routines->multiArena.room_tick, 0);
  EXPECT_EQ(Points(game.Clicks()), (std::vector<Point>{{430, 572}}));
}

TEST_F(MultiArenaTest, RoomEventsComeBeforeTheRoomList) {
  struct Case {
    const char* what;
    bool memberLeft, ready;
    int step;
    std::vector<Point> clicks;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a member left", true, true, 4, {{252, 420}}, {kMemberLeftLine}},
      {"ready button", false, true, 3, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    const size_t before = console.Lines().size();
    ScriptedScreen& screen = game.AddScreen(c.what).Text("txt_competition_title", 0xFFFFFF, 500, 100);
    if (c.memberLeft) screen.Picture("pic_room_member_left", 200, 300);
    if (c.ready) screen.Picture("pic_room_ready_button", 600, 500);
    game.Show(c.what);
    routines->multiArena.multi_arena_step = 2;
    Call([&] { routines->multiArena.multi_arena_find_room(); });
    EXPECT_EQ(routines->multiArena.multi_arena_step, c.step);
    EXPECT_EQ(routines->multiArena.room_tick, 0);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
    std::vector<std::string> lines = Tails(console.LineTexts());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()), c.lines);
  }
}

TEST_F(MultiArenaTest, ReadyPressesTheButtonAndAgainWhereItWasLastSeen) {
  game.AddScreen("nothing");
  game.AddScreen("room").Picture("pic_room_ready_button", 600, 500);
  game.AddScreen("left").Picture("pic_room_member_left", 200, 300);
  // Before any ready button was seen the last click goes to (0, 0).
  routines->multiArena.multi_arena_step = 3;
  Call([&] { routines->multiArena.multi_arena_ready(); });
  game.Show("room");
  routines->multiArena.multi_arena_step = 3;
  Call([&] { routines->multiArena.multi_arena_ready(); });
  game.Show("left");
  routines->multiArena.multi_arena_step = 3;
  Call([&] { routines->multiArena.multi_arena_ready(); });
  EXPECT_EQ(routines->multiArena.multi_arena_step, 2);
  EXPECT_EQ(Points(game.Clicks()),
            (std::vector<Point>{{0, 0}, {600, 500}, {600, 500}, {252, 420}, {600, 500}}));
  EXPECT_EQ(Tails(Messages()), (std::vector<std::string>{"      准备完毕", kMemberLeftLine}));
  EXPECT_EQ(routines->multiArena.ready_point.load().x, 600);
}

TEST_F(MultiArenaTest, CheckRoomLeavesAtOneOClockOrWhenTheDayIsUsedUp) {
  struct Case {
    const char* what;
    int hour, minute;
    bool today, password;
    int32_t passwordColour;
    int step;
    std::vector<Point> clicks;
    bool cancelLine;
  };
  const std::vector<Case> cases = {
      {"nothing shown", 12, 59, false, false, 0, 2, {}, false},
      {"13:00 leaves before any search", 13, 0, true, true, 0x0303D6, 6, {}, false},
      {"evening", 22, 0, false, false, 0, 6, {}, false},
      {"entries used up", 9, 0, true, true, 0x0303D6, 6, {{356, 392}}, false},
      {"password room", 9, 0, false, true, 0x0303D6, 2, {{300, 244}}, true},
      {"a 数 in another colour", 9, 0, false, true, 0xFFFFFF, 2, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ClearActions();
    const size_t before = Messages().size();
    ScriptedScreen& screen = game.AddScreen(c.what);
    if (c.today) screen.Text("txt_arena_today", 0xFFFFFF, 300, 300);
    if (c.password) screen.Text("txt_number_char", c.passwordColour, 300, 200);
    game.Show(c.what);
    AdvanceToClock(*this, c.hour, c.minute);
    routines->multiArena.multi_arena_step = 4;
    Call([&] { routines->multiArena.multi_arena_check_room(); });
    EXPECT_EQ(routines->multiArena.multi_arena_step, c.step);
    EXPECT_EQ(Points(game.Clicks()), c.clicks);
    EXPECT_EQ(Messages().size() - before, c.cancelLine ? 1u : 0u);
    if (c.cancelLine) {
      EXPECT_EQ(Tails(Messages()).back(), "      取消多人竞技密码房间");
    }
  }
}

TEST_F(MultiArenaTest, LeavingClicksReturnTwiceAndEndsOnTheEighthTick) {
  for (bool titleShown : {false, true}) {
    SCOPED_TRACE(titleShown ? "arena title shown" : "no arena title");
    ResetRoutines();
    game.ClearActions();
    const std::string name = titleShown ? "with title" : "without title";
    ScriptedScreen& screen = game.AddScreen(name).Picture("pic_return_button_edge", 800, 40);
    if (titleShown) screen.Text("txt_arena_title", 0xFFFFFF, 500, 60);
    game.Show(name);
    routines->multiArena.multi_arena_step = 6;
    int ticks = 0;
    while (routines->multiArena.multi_arena_step == 6 && ticks < 20) {
      ++ticks;
      Call([&] { routines->multiArena.multi_arena_leave(); });
      if (ticks == 2) {
        EXPECT_EQ(game.Clicks().size(), 2u);
      }
    }
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(routines->multiArena.multi_arena_step, 5);
    EXPECT_EQ(routines->multiArena.leave_tick, 0);
    EXPECT_EQ(Points(game.Clicks()), (std::vector<Point>{{800, 40}, {800, 40}}));
    EXPECT_EQ(game.Keys(), titleShown ? std::vector<lumo::KeyCode>{lumo::kEsc}
                                      : std::vector<lumo::KeyCode>{});
  }
}

// A visit scheduled at 13:00: the entry, one room-list tick, and out at the
// first pass through step 4.
class MultiArenaVisitTest : public MultiArenaTest {
 protected:
  void SetUp() override {
    game.AddScreen("city").Picture("pic_multi_arena_entry", 1100, 700).OnClick(1095, 695, 10, 10, "arena");
    game.AddScreen("arena")
        .Text("txt_competition_title", 0xFFFFFF, 500, 100)
        .Text("txt_arena_title", 0xFFFFFF, 500, 60)
        .Picture("pic_return_button_edge", 800, 40)
        .OnKey(lumo::kEsc, "city");
    console.SetChecked("选择框38", true);
    console.SetText("编辑框20", "13");
    console.SetText("编辑框21", "0");
    run.forced = true;
    AdvanceToClock(*this, 13, 0);
  }
  void Check() {
    Call([&] { routines->boss.check_schedule(); });
  }
};

TEST_F(MultiArenaVisitTest, AVisitAtOneOClockEntersAndLeavesAtOnce) {
  Check();
  EXPECT_EQ(console.Text("编辑框20"), "完成");
  EXPECT_EQ(console.Text("编辑框21"), "完成");
  ASSERT_TRUE(AdvanceUntil([&] { return routines->multiArena.multi_arena_step == 2; }, 30000));
  for (lumo::Task* task : engine.chain()) EXPECT_EQ(task->step.load(), task->row().parked);
  ASSERT_TRUE(AdvanceUntil([this] { return runtime->LiveThreads() == 0; }, 60000));
  EXPECT_EQ(routines->multiArena.multi_arena_step, 5);
  for (lumo::Task* task : engine.chain()) EXPECT_EQ(task->step.load(), task->row().release);
  EXPECT_EQ(game.Current(), "city");
  EXPECT_EQ(Tails(Messages()), (std::vector<std::string>{"        设置时间已到启动多人竞技系统",
                                                         "      进入多人竞技场景"}));
  EXPECT_EQ(console.Lines().front().selection, lumo::kKeepSelection);
  EXPECT_EQ(console.Lines().back().selection, lumo::kSelectNewest);
  // The entry (searched up to the screen's size), the arena's entry click,
  // the first room, the return button twice; Esc on the arena title.
  EXPECT_EQ(Points(game.Clicks()),
            (std::vector<Point>{{1100, 700}, {397, 509}, {287, 195}, {800, 40}, {800, 40}}));
  EXPECT_EQ(game.Keys(), std::vector<lumo::KeyCode>{lumo::kEsc});
}

TEST_F(MultiArenaVisitTest, AStopEndsTheVisitWithoutRelease) {
  Check();
  ASSERT_TRUE(AdvanceUntil([&] { return routines->multiArena.multi_arena_step == 2; }, 30000));
  run.forced = false;
  ASSERT_TRUE(AdvanceUntil([this] { return runtime->LiveThreads() == 0; }, 30000));
  for (lumo::Task* task : engine.chain()) EXPECT_EQ(task->step.load(), task->row().parked);
}

class MultiArenaWin7Test : public RoutineFixture {
 public:
  MultiArenaWin7Test() : RoutineFixture(lumo::ConsoleVariant::Win7) {}
  using RoutineFixture::runtime;
};

TEST_F(MultiArenaWin7Test, TheWin7ClockCheckNeverStartsTheArena) {
  game.AddScreen("city");
  console.SetChecked("选择框38", true);
  console.SetText("编辑框20", "13");
  console.SetText("编辑框21", "0");
  AdvanceToClock(*this, 13, 0);
  Call([&] { routines->boss.check_schedule(); });
  EXPECT_EQ(routines->multiArena.multi_arena_step, 0);
  EXPECT_TRUE(console.Lines().empty());
  EXPECT_EQ(console.Text("编辑框20"), "13");
  EXPECT_EQ(console.Text("标签25"), "13");  // the clock is still shown
}

}  // namespace
}  // namespace lumo_test
