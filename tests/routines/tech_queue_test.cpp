// Technology queue: one upgrade per pass from the first line whose count is
// not reached, unchecked lines passed over, the search texts of the list,
// and the task skipped when line 1 is not checked.
#include "routine_fixture.h"
#include "routines/tech_queue.h"

namespace lumo_test {
namespace {


// What the game shows for each list index.
const char* const kGameTexts[12] = {
    "黄金产量", "兵种生命", "兵种物攻", "兵种物防", "兵种魔攻", "兵种魔防",
    "物攻加成", "魔攻加成", "物防加成", "魔防加成", "生命加成", "带兵加成",
};
MatchPoint TechAt(int index) { return MatchPoint{100 + 130 * (index % 6), 150 + 120 * (index / 6)}; }

struct LineControls {
  const char* checkBox;
  const char* combo;
  const char* count;
};
const LineControls kLineControls[5] = {
    {"选择框8", "组合框2", "编辑框11"}, {"选择框9", "组合框3", "编辑框10"},
    {"选择框10", "组合框4", "编辑框7"}, {"选择框11", "组合框5", "编辑框8"},
    {"选择框12", "组合框6", "编辑框9"},
};

// Passes everything on to the scripted game and keeps what each rendered
// text search asked for.
class RenderRecorder final : public lumo::Game {
 public:
  explicit RenderRecorder(ScriptedGame& game) : game_(game) {}

  struct Request {
    lumo::RenderedText text;
    int32_t inkColour;
    lumo::SearchRegion region;
    int32_t scanOrder;
  };
  std::vector<Request> requests;

  lumo::ConsoleVariant Variant() const override { return game_.Variant(); }
  lumo::SearchOutcome FindText(const std::string& name, int32_t ink,
                               const lumo::SearchRegion& region, int32_t order, MatchPoint& match,
                               const lumo::GameCapture* capture) override {
    return game_.FindText(name, ink, region, order, match, capture);
  }
  lumo::SearchOutcome FindPicture(const std::string& name, const lumo::SearchRegion& region,
                                  int32_t order, MatchPoint& match) override {
    return game_.FindPicture(name, region, order, match);
  }
  lumo::SearchOutcome FindRenderedText(const lumo::RenderedText& text, int32_t ink,
                                       const lumo::SearchRegion& region, int32_t order,
                                       MatchPoint& match) override {
    requests.push_back(Request{text, ink, region, order});
    return game_.FindRenderedText(text, ink, region, order, match);
  }
  std::unique_ptr<lumo::GameCapture> CaptureWhole() override { return game_.CaptureWhole(); }
  void Click(MatchPoint p) override { game_.Click(p); }
  void DoubleClick(MatchPoint p) override { game_.DoubleClick(p); }
  void LeftDown(MatchPoint p) override { game_.LeftDown(p); }
  void LeftUp(MatchPoint p) override { game_.LeftUp(p); }
  void MouseMove(MatchPoint p, uint32_t state) override { game_.MouseMove(p, state); }
  void KeyPress(lumo::KeyCode key) override { game_.KeyPress(key); }
  void SendText(const std::string& text) override { game_.SendText(text); }
  void ActivateWindow() override { game_.ActivateWindow(); }
  void Pause(int32_t ms) override { game_.Pause(ms); }
  void Sleep(int32_t ms) override { game_.Sleep(ms); }
  lumo::WindowBox Box() override { return game_.Box(); }
  lumo::ScreenSize Screen() override { return game_.Screen(); }

 private:
  ScriptedGame& game_;
};

class TechTest : public RoutineFixture {
 protected:
  TechTest() {
    game.AddScreen("city")
        .Text("txt_tech_queue_waiting", lumo::kNoticeGreen, 600, 80)
        .OnClick(590, 70, 40, 20, "research");
    ScriptedScreen& research = game.AddScreen("research");
    research.Text("txt_time_required", 0xFFFFFF, 800, 560).OnKey(lumo::kEsc, "city");
    for (int i = 0; i < 12; ++i) research.Text(kGameTexts[i], 0xFFFFFF, TechAt(i).x, TechAt(i).y);
    // The console's name of the first entry is not what the game shows.
    research.Text("黄金生产", 0xFFFFFF, 700, 500);
  }

  void SetLine(int line, bool checked, int index, const std::string& count) {
    const LineControls& c = kLineControls[line - 1];
    console.SetChecked(c.checkBox, checked);
    console.SetComboIndex(c.combo, index);
    console.SetText(c.count, count);
  }

  // One pass from the queue check, starting on the city screen.
  std::vector<int32_t> Pass() {
    game.Show("city");
    routines->Get<lumo::TechTask>().step = 8;
    return PlayTask(routines->Get<lumo::TechTask>());
  }
};

TEST_F(TechTest, AWaitingQueueGetsTheLinesTechnologyUpgradedOnce) {
  SetLine(1, true, 1, "1");
  EXPECT_EQ(Pass(), (std::vector<int32_t>{8, 1, 6, 6}));
  EXPECT_EQ(routines->Get<lumo::TechTask>().step, lumo::TechTask::kEnd);
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[0], 1);

  const std::vector<MatchPoint> clicks = game.Clicks();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].x, 600);  // the queue notice
  EXPECT_EQ(clicks[0].y, 80);
  EXPECT_EQ(clicks[1].x, TechAt(1).x);  // the button below "兵种生命"
  EXPECT_EQ(clicks[1].y, TechAt(1).y + 46);
  EXPECT_EQ(game.Keys(), std::vector<lumo::KeyCode>{lumo::kEsc});

  // The success line leaves the log list's selection where it was.
  const std::vector<lumo::LoggedLine> lines = console.Lines();
  ASSERT_EQ(Messages(), std::vector<std::string>{"]成功把兵种生命升级"});
  EXPECT_EQ(lines[0].selection, lumo::kKeepSelection);
}

TEST_F(TechTest, WithoutTheQueueNoticeThePassEndsAtOnce) {
  SetLine(1, true, 1, "1");
  game.AddScreen("busy city").Text("txt_tech_queue_waiting", 0xFFFFFF, 600, 80);
  game.Show("busy city");
  routines->Get<lumo::TechTask>().step = 8;
  EXPECT_EQ(PlayTask(routines->Get<lumo::TechTask>()), std::vector<int32_t>{8});
  EXPECT_EQ(routines->Get<lumo::TechTask>().step, lumo::TechTask::kEnd);
  EXPECT_TRUE(game.Actions().empty());
}

TEST_F(TechTest, LinesAreUpgradedTheirCountOfTimesThenTheTaskUpgradesNothing) {
  SetLine(1, true, 2, "2");  // 兵种物攻
  SetLine(2, true, 5, "1");  // 兵种魔防
  struct PassCase {
    std::vector<int32_t> steps;
    const char* upgraded;  // null when nothing is upgraded
  };
  const PassCase passes[] = {
      {{8, 1, 6, 6}, "兵种物攻"},
      {{8, 1, 6, 6}, "兵种物攻"},
      {{8, 1, 2, 6, 6}, "兵种魔防"},
      {{8, 1, 2, 3, 4, 5, 6, 6}, nullptr},
      {{8, 1, 2, 3, 4, 5, 6, 6}, nullptr},
  };
  for (size_t i = 0; i < std::size(passes); ++i) {
    SCOPED_TRACE("pass " + std::to_string(i + 1));
    const size_t linesBefore = Messages().size();
    EXPECT_EQ(Pass(), passes[i].steps);
    EXPECT_EQ(routines->Get<lumo::TechTask>().step, lumo::TechTask::kEnd);
    const std::vector<std::string> messages = Messages();
    if (passes[i].upgraded == nullptr) {
      EXPECT_EQ(messages.size(), linesBefore);
    } else {
      ASSERT_EQ(messages.size(), linesBefore + 1);
      EXPECT_EQ(messages.back(), std::string("]成功把") + passes[i].upgraded + "升级");
    }
  }
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[0], 2);
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[1], 1);
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[2], 0);
}

TEST_F(TechTest, AnUncheckedLineIsPassedInOneCallWhateverItsCount) {
  SetLine(1, true, 1, "0");
  SetLine(2, true, 2, "0");
  SetLine(3, false, 3, "1");  // 兵种物防 is on screen but not wanted
  SetLine(4, true, 4, "1");   // 兵种魔攻
  EXPECT_EQ(Pass(), (std::vector<int32_t>{8, 1, 2, 3, 4, 6, 6}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"]成功把兵种魔攻升级"});
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[2], 0);
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[3], 1);
}

TEST_F(TechTest, TheListIndexChoosesTheTextSearchedInTheGame) {
  struct Case {
    int index;
    const char* searched;  // null: nothing can be found
  };
  const Case cases[] = {
      {0, "黄金产量"}, {6, "物攻加成"}, {11, "带兵加成"}, {-1, nullptr}, {12, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ResetRoutines();
    game.ClearActions();
    SetLine(1, true, c.index, "1");
    game.Show("research");
    routines->Get<lumo::TechTask>().step = 1;
    const size_t linesBefore = Messages().size();
    Call([&] { routines->Get<lumo::TechTask>().tech_upgrade_line(1); });
    if (c.searched == nullptr) {
      EXPECT_EQ(routines->Get<lumo::TechTask>().step, 1);  // searched again next call
      EXPECT_TRUE(game.Clicks().empty());
      EXPECT_EQ(Messages().size(), linesBefore);
      continue;
    }
    EXPECT_EQ(routines->Get<lumo::TechTask>().step, 6);
    const std::vector<MatchPoint> clicks = game.Clicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].x, TechAt(c.index).x);
    EXPECT_EQ(clicks[0].y, TechAt(c.index).y + 46);
    EXPECT_EQ(Messages().back(), std::string("]成功把") + c.searched + "升级");
  }
}

TEST_F(TechTest, TheNameIsRenderedInTheGamesFontAndSearchedOverTheWholeWindow) {
  SetLine(1, true, 0, "1");
  RenderRecorder recorder(game);
  lumo::RoutineContext recorded{recorder, console, options, *runtime, speaker};
  lumo::TechTask tech(recorded);
  game.Show("research");
  tech.step = 1;
  Call([&] { tech.tech_upgrade_line(1); });
  EXPECT_EQ(tech.step, 6);
  ASSERT_EQ(recorder.requests.size(), 1u);
  const RenderRecorder::Request& r = recorder.requests[0];
  EXPECT_EQ(r.text.text, "黄金产量");
  EXPECT_EQ(r.text.height, 12);  // "宋体", 12 pixels, not bold, no extra spacing
  EXPECT_FALSE(r.text.bold);
  EXPECT_EQ(r.text.extra, 0);
  EXPECT_EQ(r.inkColour, lumo::kAnyInkColour);
  EXPECT_EQ(r.region.x, 1);
  EXPECT_EQ(r.region.y, 1);
  EXPECT_EQ(r.region.width, 1000);
  EXPECT_EQ(r.region.height, 600);
  EXPECT_EQ(r.scanOrder, 2);  // rows bottom-up
}

TEST_F(TechTest, TheCountEditsLeadingNumberDecidesWhetherTheLineIsDone) {
  struct Case {
    const char* edit;
    int32_t madeSoFar;
    bool upgrades;
  };
  const Case cases[] = {
      {"", 0, false},   {"abc", 0, false}, {" 2", 0, false}, {"2", 1, true},
      {"2", 2, false},  {"2", 3, false},   {"2次", 1, true},  {"12", 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.edit + "\" after " + std::to_string(c.madeSoFar));
    ResetRoutines();
    SetLine(1, true, 1, c.edit);
    routines->Get<lumo::TechTask>().tech_count[0] = c.madeSoFar;
    game.Show("research");
    routines->Get<lumo::TechTask>().step = 1;
    Call([&] { routines->Get<lumo::TechTask>().tech_upgrade_line(1); });
    EXPECT_EQ(routines->Get<lumo::TechTask>().step, c.upgrades ? 6 : 2);
    EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[0], c.madeSoFar + (c.upgrades ? 1 : 0));
  }
}

TEST_F(TechTest, WithLineOneUncheckedTheRunSkipsTheTaskAtEntry) {
  SetLine(2, true, 1, "5");
  StartRun({"选择框9", "选择框5"});  // queue line 2 and 竞技, not line 1
  ASSERT_TRUE(AdvanceUntil([this] { return !Messages().empty(); }, 20000));
  EXPECT_EQ(Messages(), std::vector<std::string>{"]竞技中"});
  EXPECT_TRUE(game.Clicks().empty());  // the waiting queue was left alone
  EXPECT_EQ(routines->Get<lumo::TechTask>().tech_count[1], 0);
}

}  // namespace
}  // namespace lumo_test
