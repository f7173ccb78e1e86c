// Field hunt: the sideways sweep and the row changes, what the scan sees,
// the approach, attack and battle, the return-to-city timer and the return;
// and one lap from the gold mine through the hunt back to the building task.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drag_record.h"
#include "engine/log_lines.h"
#include "routine_fixture.h"
#include "routines/field_hunt.h"
#include "routines/field_map.h"

namespace lumo_test {

using lumo::ConsoleVariant;

namespace {

constexpr int32_t kRed = 0x400FF;
constexpr int32_t kYellow = lumo::kMapYellow;
constexpr const char* kChests = "单选框3";      // 打宝箱
constexpr const char* kNoChests = "单选框4";    // 不打宝箱
constexpr const char* kCountLabel = "标签1";
constexpr const char* kReturnCombo = "组合框7";

const std::string kLeftDrag = "drag (795, 371) -> (100, 371)";
const std::string kRightDrag = "drag (100, 271) -> (795, 271)";
const std::string kSweepClick = "click (529, 406)";

std::vector<std::string> Repeat(const std::string& line, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), line);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// One lap of the sweep from tick 0 in a 1000 x 600 window, as the game expects it
// drawn: drags left on ticks 1-28, a row change of twelve presses of
// `firstRowKey`, drags right on ticks 30-55, a row change of `secondRowKey`;
// every even tick also clicks the map.
std::vector<std::string> SweepLap(int firstRowKey, int secondRowKey) {
  std::vector<std::string> lap;
  for (int tick = 1; tick <= 28; ++tick) {
    lap.push_back(kLeftDrag);
    if (tick % 2 == 0) lap.push_back(kSweepClick);
  }
  Append(lap, Repeat("key " + std::to_string(firstRowKey), 12));
  for (int tick = 30; tick <= 55; ++tick) {
    lap.push_back(kRightDrag);
    if (tick % 2 == 0) lap.push_back(kSweepClick);
  }
  Append(lap, Repeat("key " + std::to_string(secondRowKey), 12));
  return lap;
}

class FieldHuntTest : public RoutineFixture {
 protected:
  explicit FieldHuntTest(ConsoleVariant variant = ConsoleVariant::XP) : RoutineFixture(variant) {}

  // Calls the routine of the current step until the step is `until`; the
  // steps of the calls made.
  std::vector<int32_t> PlayUntil(int32_t until, int maxCalls = 40) {
    std::vector<int32_t> steps;
    for (int i = 0; i < maxCalls && routines->Get<lumo::FieldTask>().step != until; ++i) {
      const lumo::StepRoutine* routine = TaskAt(kFieldTask).Routine(routines->Get<lumo::FieldTask>().step);
      if (routine == nullptr) break;
      steps.push_back(routines->Get<lumo::FieldTask>().step);
      Call([routine](lumo::RoutineContext&) { (*routine)(); });
    }
    return steps;
  }

  std::vector<std::string> NewMessages(size_t from) {
    const std::vector<std::string> all = Messages();
    return std::vector<std::string>(all.begin() + long(std::min(from, all.size())), all.end());
  }
};

TEST_F(FieldHuntTest, ASweepLapIsTwentyEightDragsLeftARowChangeTwentySixRightAndARowChange) {
  game.AddScreen("map");
  routines->Get<lumo::FieldTask>().step = 5;
  std::vector<int32_t> expected;
  // 28 drags, then the call at tick 28 turns to the row change (12 calls);
  // 26 drags, then the call at tick 55 turns again.
  expected.insert(expected.end(), 29, 5);
  expected.insert(expected.end(), 12, 6);
  expected.insert(expected.end(), 27, 5);
  expected.insert(expected.end(), 12, 6);
  EXPECT_EQ(PlayTask(routines->Get<lumo::FieldTask>(), 80), expected);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 5);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().sweep_tick, 0);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().row_index, 2);
  EXPECT_EQ(Script(game.Actions()), SweepLap(40, 40));

  // The next lap starts leftwards at tick 1.
  game.ClearActions();
  PlayTask(routines->Get<lumo::FieldTask>(), 1);
  EXPECT_EQ(Script(game.Actions()), std::vector<std::string>{kLeftDrag});
  EXPECT_EQ(routines->Get<lumo::FieldTask>().sweep_tick, 1);
}

TEST_F(FieldHuntTest, ARowChangeIsTwelvePressesOfTheRowsArrowAndTheMarkersTurnIt) {
  struct Case {
    const char* what;
    int32_t row;
    const char* marker;
    int key;  // 0: none
    int32_t rowAfter;
    const char* line;
  } const cases[] = {
      {"row 0 goes down", 0, nullptr, 40, 1, nullptr},
      {"row 19 goes down", 19, nullptr, 40, 20, nullptr},
      {"row 20 rests", 20, nullptr, 0, 21, nullptr},
      {"row 21 goes up", 21, nullptr, 38, 22, nullptr},
      {"row 39 goes up", 39, nullptr, 38, 40, nullptr},
      {"row 40 rests", 40, nullptr, 0, 41, nullptr},
      {"past row 40 the pattern starts again", 41, nullptr, 40, 1, nullptr},
      {"bottom marker turns upwards", 5, "pic_coord_digit_5", 38, 22, "]接近最底层,转向↑"},
      {"top marker turns downwards", 30, "pic_coord_digit_6", 40, 1, "]接近最上层,转向↓"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    ScriptedScreen& screen = game.AddScreen(c.what);
    if (c.marker) screen.Picture(c.marker, 40, 580);
    game.Show(c.what);
    const size_t lines = Messages().size();
    routines->Get<lumo::FieldTask>().row_index = c.row;
    routines->Get<lumo::FieldTask>().step = 6;
    EXPECT_EQ(PlayTask(routines->Get<lumo::FieldTask>(), 12), std::vector<int32_t>(12, 6));
    EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 5);
    EXPECT_EQ(routines->Get<lumo::FieldTask>().row_index, c.rowAfter);
    EXPECT_EQ(routines->Get<lumo::FieldTask>().row_press, 0);
    EXPECT_EQ(Script(game.Actions()), Repeat("key " + std::to_string(c.key), c.key ? 12 : 0));
    EXPECT_EQ(NewMessages(lines), Repeat(c.line ? c.line : "", c.line ? 12 : 0));
  }
}

TEST_F(FieldHuntTest, TheScanNeverSeesUnderTheMapControls) {
  // R5 = (1, 1, W - 92, H - 106): x 1-908, y 1-494 of 1000 x 600.
  struct Case {
    const char* name;
    int32_t colour, x, y;
    int32_t next;
  } const cases[] = {
      {"txt_possessive_char", kRed, 908, 494, 7},
      {"txt_possessive_char", kRed, 1, 1, 7},
      {"txt_possessive_char", kRed, 909, 300, 5},   // under the right controls
      {"txt_possessive_char", kRed, 500, 495, 5},   // on the bottom bar
      {"txt_possessive_char", kRed, 950, 560, 5},
      {"txt_possessive_char", 0xFFFFFF, 500, 300, 5},  // not a monster's red
      {"txt_attack", 0xFFFFFF, 500, 300, 8},
      {"txt_attack", 0xFFFFFF, 950, 300, 5},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.name) + " at " + std::to_string(c.x) + ", " +
                             std::to_string(c.y) + " in " + std::to_string(c.colour);
    SCOPED_TRACE(what);
    ResetRoutines();
    game.ClearActions();
    game.AddScreen(what).Text(c.name, c.colour, c.x, c.y);
    game.Show(what);
    routines->Get<lumo::FieldTask>().step = 5;
    Call([&] { routines->Get<lumo::FieldTask>().field_scan(); });
    EXPECT_EQ(routines->Get<lumo::FieldTask>().step, c.next);
    EXPECT_EQ(Script(game.Actions()), Repeat(kLeftDrag, c.next == 5 ? 1 : 0));
  }
}

TEST_F(FieldHuntTest, ChestsAreLookedForAndClickedOnlyWithDaBaoXiang) {
  struct Case {
    const char* what;
    const char* radio;
    bool chests;
  } const cases[] = {
      {"打宝箱", kChests, true},
      {"不打宝箱", kNoChests, false},
      {"neither chosen", nullptr, false},
  };
  game.AddScreen("chest").Text("txt_treasure_char", kYellow, 300, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    console.SetChecked(kChests, c.radio == kChests);
    console.SetChecked(kNoChests, c.radio == kNoChests);
    const size_t lines = Messages().size();
    routines->Get<lumo::FieldTask>().step = 5;
    Call([&] { routines->Get<lumo::FieldTask>().field_scan(); });
    EXPECT_EQ(routines->Get<lumo::FieldTask>().step, c.chests ? 7 : 5);
    EXPECT_EQ(NewMessages(lines), Repeat("]发现野外宝箱", c.chests ? 1 : 0));

    // Approach tries 1 to 3: the chest is clicked from the second try on.
    game.ClearActions();
    routines->Get<lumo::FieldTask>().step = 7;
    for (int call = 0; call < 3; ++call) Call([&] { routines->Get<lumo::FieldTask>().field_approach(); });
    EXPECT_EQ(Script(game.Actions()), Repeat("click (300, 200)", c.chests ? 2 : 0));
  }
}

TEST_F(FieldHuntTest, TheApproachClicksBelowTheNameByTryUntilTheMarkerShows) {
  game.AddScreen("monster").Text("txt_possessive_char", kRed, 400, 300);
  game.AddScreen("marked")
      .Text("txt_possessive_char", kRed, 400, 300)
      .Picture("pic_monster_marker", 410, 260);
  routines->Get<lumo::FieldTask>().step = 7;
  for (int call = 0; call < 8; ++call) Call([&] { routines->Get<lumo::FieldTask>().field_approach(); });
  std::vector<std::string> expected = {"click (414, 395)", "click (414, 340)"};
  Append(expected, Repeat("click (414, 360)", 5));
  expected.push_back("key 40");  // the seventh try; the tries start again
  expected.push_back("click (414, 395)");
  EXPECT_EQ(Script(game.Actions()), expected);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().approach_tries, 1);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().approach_miss, 0);

  game.Show("marked");
  Call([&] { routines->Get<lumo::FieldTask>().field_approach(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 8);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().approach_tries, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"]确定怪物坐标"});
}

TEST_F(FieldHuntTest, TenApproachesWithoutAMonsterNameResumeTheSweep) {
  game.AddScreen("empty");
  routines->Get<lumo::FieldTask>().step = 7;
  for (int call = 1; call <= 9; ++call) Call([&] { routines->Get<lumo::FieldTask>().field_approach(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 7);
  Call([&] { routines->Get<lumo::FieldTask>().field_approach(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 5);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().approach_miss, 0);
  EXPECT_EQ(Script(game.Actions()), std::vector<std::string>{"key 40"});
}

TEST_F(FieldHuntTest, EachAttackCountsOnTheLabelWhateverTheLabelShowed) {
  console.SetText(kCountLabel, "12abc");  // edited by hand
  game.AddScreen("target")
      .Text("txt_attack", 0xFFFFFF, 500, 300)
      .Picture("pic_monster_marker", 480, 260)
      .OnClick(490, 290, 20, 20, "battle");
  game.AddScreen("battle").Picture("pic_field_left_arrow", 40, 300).OnClick(30, 290, 20, 20, "calm");
  game.AddScreen("calm").Picture("pic_hero_button_b", 950, 560);
  // The first battle waits five calls; routines->Get<lumo::FieldTask>().battle_tick is not cleared when the
  // hunt goes on, so later battles end on their second call.
  const std::vector<int32_t> battles[] = {{8, 9, 9, 9, 9, 9}, {8, 9, 9}, {8, 9, 9}};
  for (const std::vector<int32_t>& battle : battles) {
    game.Show("target");
    routines->Get<lumo::FieldTask>().step = 8;
    EXPECT_EQ(PlayUntil(5), battle);
  }
  EXPECT_EQ(routines->Get<lumo::FieldTask>().kill_count, 3);
  EXPECT_EQ(console.Text(kCountLabel), "3");
  EXPECT_EQ(Messages(), Repeat("]攻击怪物*1", 3));
  std::vector<std::string> oneBattle = {"click (500, 300)", "click (40, 300)"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) Append(expected, oneBattle);
  EXPECT_EQ(Script(game.Actions()), expected);
}

TEST_F(FieldHuntTest, WithoutHeroButtonsTheBattleWaitStartsAgain) {
  game.AddScreen("fog");
  routines->Get<lumo::FieldTask>().step = 9;
  for (int call = 1; call <= 4; ++call) Call([&] { routines->Get<lumo::FieldTask>().field_battle(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().battle_tick, 4);
  Call([&] { routines->Get<lumo::FieldTask>().field_battle(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().battle_tick, 0);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 9);
}

TEST_F(FieldHuntTest, TwentyAttackCallsWithoutTheMarkerGoBackToTheApproach) {
  game.AddScreen("marker").Picture("pic_monster_marker", 480, 260);
  game.AddScreen("nothing");
  routines->Get<lumo::FieldTask>().step = 8;
  for (int call = 0; call < 30; ++call) Call([&] { routines->Get<lumo::FieldTask>().field_attack(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().attack_miss, 0);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 8);
  game.Show("nothing");
  for (int call = 1; call <= 19; ++call) Call([&] { routines->Get<lumo::FieldTask>().field_attack(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 8);
  Call([&] { routines->Get<lumo::FieldTask>().field_attack(); });
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 7);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().attack_miss, 0);
  EXPECT_TRUE(game.Actions().empty());
}

TEST_F(FieldHuntTest, ClosingStopsTheReturnTimerThenQUntilTheDialogIsConfirmed) {
  game.AddScreen("map").OnKey(lumo::kKeyQ, "dialog");
  game.AddScreen("dialog").Text("txt_confirm_do_you", 0xFFFFFF, 500, 300);
  console.SetTimerPeriod(lumo::ConsoleTimer::ReturnToCity, 10000);
  routines->Get<lumo::FieldTask>().step = 13;
  EXPECT_EQ(PlayTask(routines->Get<lumo::FieldTask>()), (std::vector<int32_t>{13, 13, 13, 13, 14, 14}));
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, lumo::FieldTask::kEnd);
  EXPECT_EQ(console.TimerPeriod(lumo::ConsoleTimer::ReturnToCity), 0u);
  EXPECT_EQ(Script(game.Actions()),
            (std::vector<std::string>{"key 27", "key 27", "key 27", "key 81", "click (477, 353)"}));
  const std::vector<std::string> lines = console.LineTexts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], lumo::DateTimeText(runtime->LocalNow()) + "        处理多余窗口");
  EXPECT_EQ(game.Captures(), 0);
}

class FieldHuntWin7Test : public FieldHuntTest {
 protected:
  FieldHuntWin7Test() : FieldHuntTest(ConsoleVariant::Win7) {}
};

TEST_F(FieldHuntWin7Test, TheReturnReadsTheDialogFromOneCaptureOfTheCall) {
  game.AddScreen("map").OnKey(lumo::kKeyQ, "dialog");
  game.AddScreen("dialog").Text("txt_confirm_do_you", 0xFFFFFF, 500, 300);
  routines->Get<lumo::FieldTask>().step = 14;
  Call([&] { routines->Get<lumo::FieldTask>().field_return(); });
  EXPECT_EQ(game.Captures(), 1);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, 14);
  Call([&] { routines->Get<lumo::FieldTask>().field_return(); });
  EXPECT_EQ(game.Captures(), 2);
  EXPECT_EQ(routines->Get<lumo::FieldTask>().step, lumo::FieldTask::kEnd);
  EXPECT_EQ(Script(game.Actions()), (std::vector<std::string>{"key 81", "click (477, 353)"}));
}

// The assistant's routines on a virtual clock that starts at the given time.
struct ClockedAssistant {
  explicit ClockedAssistant(lumo::LocalTime start)
      : runtime(std::make_unique<lumo::VirtualRuntime>(start)),
        console(*runtime),
        options(console.options()),
        game(*runtime),
        speaker(*runtime),
        context{game, console, options, *runtime, speaker},
        engine(console, options, *runtime, services),
        routines(context, engine) {
    lumo::PlugRoutines(engine, routines);
    console.onTick = [this](lumo::ConsoleTimer t) { engine.OnTimerTick(t); };
  }
  // Unwinds every sleeping thread while what it refers to still exists.
  ~ClockedAssistant() { runtime.reset(); }

  std::unique_ptr<lumo::VirtualRuntime> runtime;
  lumo::ConsoleModel console;
  lumo::OptionsModel& options;
  ScriptedGame game;
  CountingSpeaker speaker;
  lumo::RoutineContext context;
  NoServices services;
  lumo::TaskEngine engine;
  lumo::Routines routines;
};

TEST(ReturnTimer, TheHuntEndsAtTheNextMinuteThatTheComboChooses) {
  struct Case {
    const char* what;
    int combo;
    int startMinute;  // of 10 o'clock
    int endHour, endMinute;
  } const cases[] = {
      {"15分钟 from 10:07", 0, 7, 10, 15},
      {"15分钟 from within 10:15", 0, 15, 10, 15},
      {"15分钟 from 10:46", 0, 46, 11, 0},
      {"半小时 from 10:07", 1, 7, 10, 30},
      {"1小时 from 10:07", 2, 7, 11, 0},
      {"no selection", -1, 7, 11, 0},
      {"an index the list does not have", 7, 7, 11, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClockedAssistant a(lumo::LocalTime{2026, 3, 2, 10, c.startMinute, 0});
    a.console.SetComboIndex(kReturnCombo, c.combo);
    a.routines.Get<lumo::FieldTask>().step = 5;
    // As the hand-over into the hunt arms it.
    a.console.SetTimerPeriod(lumo::ConsoleTimer::ReturnToCity, 10000);
    for (int i = 0; i < 2 * 3600 && a.routines.Get<lumo::FieldTask>().step != 13; ++i) a.runtime->RunFor(1000);
    ASSERT_EQ(a.routines.Get<lumo::FieldTask>().step, 13);
    const lumo::LocalTime now = a.runtime->LocalNow();
    EXPECT_EQ(now.hour * 60 + now.minute, c.endHour * 60 + c.endMinute);
    EXPECT_LT(now.second, 11);
    const std::vector<lumo::LoggedLine> lines = a.console.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, lumo::DateTimeText(now) + "        回去做其他任务");
  }
}

TEST_F(FieldHuntTest, AWindowSmallerThanTheScanRegionSeesNothingThere) {
  // 80 x 100: the scan region would have no width or height left, and a
  // width or height of 0 would mean the whole window.
  ScriptedGame small(*runtime, ConsoleVariant::XP, lumo::WindowBox{0, 0, 80, 100});
  small.AddScreen("map")
      .Text("txt_attack", 0xFFFFFF, 20, 20)
      .Text("txt_possessive_char", kRed, 10, 10);
  lumo::RoutineContext smallContext{small, console, options, *runtime, speaker};
  lumo::FieldTask field(smallContext);
  field.step = 5;
  Call([&] { field.field_scan(); });
  EXPECT_EQ(field.step, 5);
  EXPECT_EQ(field.sweep_tick, 1);
  EXPECT_EQ(Script(small.Actions()), std::vector<std::string>{"drag (-125, 371) -> (100, 371)"});
}

// ---------------------------------------------------------------------------
// One lap in the task chain: the gold mine finds a mine after its first leg
// and attacks it, finds a full one and returns; the hunt finds a monster,
// walks up to it, attacks it and waits out the battle, sweeps until the
// return-to-city timer ends it at 8:15, returns and hands over to the
// building task.

class FieldLapTest : public FieldHuntTest {
 protected:
  FieldLapTest() {
    game.AddScreen("city").Picture("pic_maze_edge_a", 60, 80).OnClick(50, 70, 20, 20, "map");
    // The right leg's first drag ends at (795, 323), where a mine comes into view.
    game.AddScreen("map")
        .Picture("pic_hero_button_a", 860, 40)
        .OnClick(785, 313, 20, 20, "map-mine");
    game.AddScreen("map-mine")
        .Picture("pic_hero_button_a", 860, 40)
        .Text("txt_gold_mine", kYellow, 400, 250)
        .OnClick(390, 240, 20, 20, "mine-panel");
    game.AddScreen("mine-panel")
        .Text("txt_attack_wide", 0xFFFFFF, 450, 300)
        .OnClick(440, 290, 20, 20, "map-after");
    // The down leg's drag ends at (613, 515), where a full mine comes into view.
    game.AddScreen("map-after")
        .Picture("pic_hero_button_a", 860, 40)
        .OnClick(603, 505, 20, 20, "map-full");
    game.AddScreen("map-full")
        .Text("txt_gold_mine", kYellow, 300, 200)
        .Picture("pic_gold_mine_grid_icon", 600, 300)
        .OnKey(lumo::kKeyQ, "home-dialog");
    game.AddScreen("home-dialog")
        .Text("txt_confirm_do_you", 0xFFFFFF, 500, 300)
        .OnClick(467, 343, 20, 20, "city2");
    game.AddScreen("city2").Picture("pic_maze_edge_a", 60, 80).OnClick(50, 70, 20, 20, "hunt-map");
    // The first leftward sweep ends at (100, 371), where a monster comes into view.
    game.AddScreen("hunt-map")
        .Picture("pic_hero_button_b", 950, 560)
        .OnClick(90, 361, 20, 20, "hunt-monster");
    game.AddScreen("hunt-monster")
        .Picture("pic_hero_button_b", 950, 560)
        .Text("txt_possessive_char", kRed, 300, 200)
        .OnClick(304, 285, 20, 20, "hunt-marked");
    game.AddScreen("hunt-marked")
        .Text("txt_possessive_char", kRed, 300, 200)
        .Picture("pic_monster_marker", 320, 250)
        .Text("txt_attack", 0xFFFFFF, 330, 330)
        .OnClick(320, 320, 20, 20, "battle");
    game.AddScreen("battle")
        .Picture("pic_field_left_arrow", 40, 300)
        .OnClick(30, 290, 20, 20, "hunt-calm");
    game.AddScreen("hunt-calm").Picture("pic_hero_button_b", 950, 560).OnKey(lumo::kKeyQ, "home-dialog2");
    game.AddScreen("home-dialog2")
        .Text("txt_confirm_do_you", 0xFFFFFF, 500, 300)
        .OnClick(467, 343, 20, 20, "home");
    game.AddScreen("home");
  }
};

TEST_F(FieldLapTest, GoldMineThenHuntThenReturnToTheBuildingTask) {
  Advance(13 * 60 * 1000);  // start at 8:13
  StartRun({"选择框2", "选择框20", "选择框3"});
  ASSERT_TRUE(AdvanceUntil(
      [this] {
        const std::vector<std::string> m = Messages();
        return std::count(m.begin(), m.end(), "]升级城市开始运行") > 0;
      },
      10 * 60 * 1000));

  std::vector<std::string> log;
  for (const std::string& line : Messages()) {
    const size_t spaces = line.find("        ");
    log.push_back(line[0] == ']' || spaces == std::string::npos ? line : line.substr(spaces));
  }
  EXPECT_EQ(log, (std::vector<std::string>{
                     "]升级城市运行中", "]野外金矿运行中", "]锁定英雄位置", "]发现金矿",
                     "]攻击怪物坐标", "]发现金矿", "]目前的金矿是满的", "]野外刷怪开始运行",
                     "]锁定英雄位置", "]发现野外怪兽", "]确定怪物坐标", "]攻击怪物*1",
                     "        回去做其他任务", "        处理多余窗口", "]升级城市开始运行"}));
  const lumo::LocalTime now = runtime->LocalNow();
  EXPECT_EQ(now.hour * 60 + now.minute, 8 * 60 + 15);
  EXPECT_EQ(console.TimerPeriod(lumo::ConsoleTimer::ReturnToCity), 0u);
  EXPECT_EQ(console.Text(kCountLabel), "1");
  EXPECT_EQ(game.Current(), "home");

  // The input: the gold mine's, the hunt's until the battle is over, the
  // sweep, and the return.
  std::vector<std::string> gold = {"click (60, 80)", "click (860, 40)"};
  Append(gold, Repeat("drag (613, 157) -> (613, 515)", 6));
  Append(gold, {"drag (100, 323) -> (795, 323)", "click (400, 250)", "click (450, 300)",
                "drag (613, 157) -> (613, 515)", "key 27", "key 27", "key 27", "key 81",
                "click (477, 353)"});
  // The lock step waits 800 ms before it moves on, longer than the task's
  // 700 ms period: the cycle that finds it still running starts no second
  // call, so the hero button is clicked once.
  const std::vector<std::string> hunt = {"click (60, 80)",   "click (950, 560)", kLeftDrag,
                                         "click (314, 295)", "click (330, 330)", "click (40, 300)"};
  const std::vector<std::string> back = {"key 27", "key 27", "key 27", "key 81", "click (477, 353)"};

  const std::vector<std::string> input = Script(game.Actions());
  const size_t sweepFrom = gold.size() + hunt.size();
  ASSERT_GT(input.size(), sweepFrom + back.size());
  EXPECT_EQ(std::vector<std::string>(input.begin(), input.begin() + long(gold.size())), gold);
  EXPECT_EQ(std::vector<std::string>(input.begin() + long(gold.size()), input.begin() + long(sweepFrom)),
            hunt);
  EXPECT_EQ(std::vector<std::string>(input.end() - long(back.size()), input.end()), back);
  // The sweep goes on from tick 2 of its first lap.
  const std::vector<std::string> sweep(input.begin() + long(sweepFrom), input.end() - long(back.size()));
  std::vector<std::string> laps = SweepLap(40, 40);
  Append(laps, SweepLap(40, 40));
  laps.erase(laps.begin());  // tick 1, made before the monster
  ASSERT_LE(sweep.size(), laps.size());
  EXPECT_GT(sweep.size(), 60u);  // past the first row change
  EXPECT_EQ(sweep, std::vector<std::string>(laps.begin(), laps.begin() + long(sweep.size())));
}

}  // namespace
}  // namespace lumo_test
