// The side cycle on timer 11: skill keys, the arrow check twice per cycle,
// the idle prompt, and the captcha alarm that holds the cycle on its third
// stage while the captcha is shown.
#include <mutex>
#include <string>
#include <vector>

#include "routine_fixture.h"
#include "routines/captcha_alarm.h"
#include "routines/side_cycle.h"

namespace lumo_test {
namespace {

using lumo::KeyCode;

constexpr int32_t kLevelYellow = 0x9FE7FF;
const std::vector<KeyCode> kArrows = {38, 40, 37, 39};

class SideCycleTest : public RoutineFixture {
 protected:
  // Runs timer 11 as a run start does for `ticks` ticks and stops it again;
  // answers routines->side.side_step after each tick.
  std::vector<int32_t> RunTicks(int ticks) {
    routines->side.side_step = 1;
    console.SetTimerPeriod(lumo::ConsoleTimer::SideDuty, lumo::kSideTimerMs);
    std::vector<int32_t> steps;
    for (int i = 0; i < ticks; ++i) {
      Advance(lumo::kSideTimerMs);
      steps.push_back(routines->side.side_step);
    }
    console.SetTimerPeriod(lumo::ConsoleTimer::SideDuty, 0);
    Advance(2000);
    return steps;
  }
  void Tick(const std::vector<std::string>& boxes, bool checked) {
    for (const std::string& box : boxes) console.SetChecked(box, checked);
  }
  int AlarmLines() {
    int n = 0;
    for (const std::string& m : Messages()) n += m == "]验证码报警" ? 1 : 0;
    return n;
  }
};

const std::vector<std::string> kSkillBoxes = {"选择框25", "选择框27", "选择框29", "选择框26", "选择框28"};

TEST_F(SideCycleTest, StagesAdvanceEveryTickAndPressOnlyWhatIsTicked) {
  struct Case {
    const char* what;
    std::vector<std::string> ticked;  // every other skill and option box is unticked
    int32_t levelColour;              // -1: no "级" shown
    std::vector<KeyCode> keysPerCycle;
  };
  std::vector<KeyCode> arrowsTwice = kArrows;
  arrowsTwice.insert(arrowsTwice.end(), kArrows.begin(), kArrows.end());
  const std::vector<Case> cases = {
      {"nothing ticked, everything shown", {}, kLevelYellow, {}},
      {"every skill", kSkillBoxes, -1, {53, 52, 51, 50, 49}},
      {"skills 1 and 4", {"选择框25", "选择框26"}, -1, {52, 49}},
      {"VIP with the yellow 级", {"选择框37"}, kLevelYellow, arrowsTwice},
      {"VIP with a white 级", {"选择框37"}, 0xFFFFFF, {}},
      {"yellow 级 without VIP", {}, kLevelYellow, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRoutines();
    game.ClearActions();
    Tick(kSkillBoxes, false);
    Tick({"选择框37", "选择框18", "选择框34"}, false);
    Tick(c.ticked, true);
    ScriptedScreen& screen = game.AddScreen(c.what)
                                 .Picture("pic_idle_prompt_bar", 500, 550)
                                 .Text("txt_captcha_title", 0xFFFFFF, 500, 300);
    if (c.levelColour >= 0) screen.Text("txt_level_char", c.levelColour, 100, 50);
    game.Show(c.what);

    EXPECT_EQ(RunTicks(6), (std::vector<int32_t>{2, 3, 1, 2, 3, 1}));
    std::vector<KeyCode> twoCycles = c.keysPerCycle;
    twoCycles.insert(twoCycles.end(), c.keysPerCycle.begin(), c.keysPerCycle.end());
    EXPECT_EQ(game.Keys(), twoCycles);
    EXPECT_TRUE(game.Clicks().empty());
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_TRUE(speaker.Tones().empty());
  }
}

TEST_F(SideCycleTest, TheIdlePromptIsClickedAwayAndTheGameBroughtForward) {
  game.AddScreen("prompt").Picture("pic_idle_prompt_bar", 500, 550).OnClick(495, 545, 10, 10, "city");
  game.AddScreen("city");
  RunTicks(6);
  const std::vector<GameAction> actions = game.Actions();
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].kind, GameAction::kClick);
  EXPECT_EQ(actions[0].point.x, 500);
  EXPECT_EQ(actions[0].point.y, 550);
  EXPECT_EQ(actions[0].ms, 3 * 800);  // on the third stage
  EXPECT_EQ(actions[1].kind, GameAction::kActivate);
}

TEST_F(SideCycleTest, TheCaptchaAlarmsOnEveryTickUntilItCloses) {
  console.SetChecked("选择框25", true);
  game.AddScreen("captcha").Text("txt_captcha_title", 0xFFFFFF, 500, 300);
  game.AddScreen("city");
  routines->side.side_step = 1;
  console.SetTimerPeriod(lumo::ConsoleTimer::SideDuty, lumo::kSideTimerMs);
  std::vector<int32_t> steps;
  for (int tick = 1; tick <= 10; ++tick) {
    if (tick == 7) game.Show("city");  // the player answered the captcha
    Advance(lumo::kSideTimerMs);
    steps.push_back(routines->side.side_step);
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{2, 3, 3, 3, 3, 3, 1, 2, 3, 1}));
  // Skill 1 on ticks 1 and 8 only: none while the alarm holds the cycle.
  EXPECT_EQ(game.Keys(), (std::vector<KeyCode>{49, 49}));
  EXPECT_EQ(AlarmLines(), 4);
  for (const lumo::LoggedLine& l : console.Lines()) EXPECT_EQ(l.selection, lumo::kSelectNewest);
  const std::vector<CountingSpeaker::Tone> tones = speaker.Tones();
  ASSERT_EQ(tones.size(), 4u);
  for (size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].hertz, 500u);
    EXPECT_EQ(tones[i].milliseconds, 800u);
    EXPECT_EQ(tones[i].ms, static_cast<int64_t>(3 + i) * 800);  // ticks 3 to 6
  }
}

// The flash and the balloon as the platform would show them, in order.
class RecordingSignals : public lumo::AlarmSignals {
 public:
  void StartFlashing() override { Add("flash"); }
  void StopFlashing() override { Add("stop flash"); }
  void ShowBalloon(const std::string& title, const std::string& text) override {
    Add("balloon " + title + " " + text);
  }
  void HideBalloon() override { Add("hide balloon"); }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

 private:
  void Add(const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }
  std::mutex mutex_;
  std::vector<std::string> events_;
};

TEST_F(SideCycleTest, EachCaptchaFlashesAndShowsOneBalloonUntilItIsGone) {
  RecordingSignals signals;
  lumo::CaptchaAlarm alarm(signals);
  context.alarm = &alarm;
  game.AddScreen("captcha").Text("txt_captcha_title", 0xFFFFFF, 500, 300);
  game.AddScreen("city");
  routines->side.side_step = 1;
  console.SetTimerPeriod(lumo::ConsoleTimer::SideDuty, lumo::kSideTimerMs);
  std::vector<size_t> eventsAfterTick;
  for (int tick = 1; tick <= 20; ++tick) {
    if (tick == 7 || tick == 17) game.Show("city");
    if (tick == 11) game.Show("captcha");
    Advance(lumo::kSideTimerMs);
    eventsAfterTick.push_back(signals.Events().size());
  }
  // Two captchas, each raised on its first alarm tick (3 and 13) and
  // lowered on the first tick that sees it gone (7 and 17).
  EXPECT_EQ(signals.Events(), (std::vector<std::string>{
                                  "flash", "balloon 验证码报警 2026年1月1日8时0分2秒",
                                  "stop flash", "hide balloon",
                                  "flash", "balloon 验证码报警 2026年1月1日8时0分10秒",
                                  "stop flash", "hide balloon"}));
  EXPECT_EQ(eventsAfterTick[1], 0u);
  EXPECT_EQ(eventsAfterTick[2], 2u);
  EXPECT_EQ(eventsAfterTick[5], 2u);
  EXPECT_EQ(eventsAfterTick[6], 4u);
  EXPECT_EQ(eventsAfterTick[11], 4u);
  EXPECT_EQ(eventsAfterTick[12], 6u);
  EXPECT_EQ(eventsAfterTick[15], 6u);
  EXPECT_EQ(eventsAfterTick[16], 8u);
  EXPECT_EQ(AlarmLines(), 4 + 4);  // the log lines and beeps are as before
  EXPECT_EQ(speaker.Tones().size(), 8u);
}

// A player who stops the run during a captcha is at the console: the flash
// and the balloon end with the stop, and no later tick raises them again.
TEST_F(SideCycleTest, AStopDuringACaptchaLowersTheAlarm) {
  RecordingSignals signals;
  lumo::CaptchaAlarm alarm(signals);
  context.alarm = &alarm;
  game.AddScreen("captcha").Text("txt_captcha_title", 0xFFFFFF, 500, 300);
  StartRun({});
  ASSERT_TRUE(AdvanceUntil([&] { return signals.Events().size() == 2; }, 10000));
  EXPECT_EQ(signals.Events()[0], "flash");
  engine.start_stop();  // stop, the captcha still on the screen
  EXPECT_EQ(signals.Events(), (std::vector<std::string>{
                                  "flash", "balloon 验证码报警 2026年1月1日8时0分2秒",
                                  "stop flash", "hide balloon"}));
  Advance(10000);
  EXPECT_EQ(signals.Events().size(), 4u);
}

TEST_F(SideCycleTest, AnHourOfCaptchaKeepsThePaceAndPilesNothingUp) {
  game.AddScreen("captcha").Text("txt_captcha_title", 0xFFFFFF, 500, 300);
  routines->side.side_step = 1;
  console.SetTimerPeriod(lumo::ConsoleTimer::SideDuty, lumo::kSideTimerMs);
  runtime->ResetPeak();
  Advance(3600 * 1000);

  // Ticks 3 to 4500 alarm, one line and one beep each, 800 ms apart.
  const std::vector<CountingSpeaker::Tone> tones = speaker.Tones();
  ASSERT_EQ(tones.size(), 4498u);
  EXPECT_EQ(AlarmLines(), 4498);
  for (size_t i = 1; i < tones.size(); ++i) {
    if (tones[i].ms - tones[i - 1].ms != 800) {
      ADD_FAILURE() << "beep " << i << " came " << tones[i].ms - tones[i - 1].ms << " ms after the last";
      break;
    }
  }
  // The timer, one tick's thread and the stage threads of two ticks whose
  // beeps meet at the tick.
  EXPECT_LE(runtime->PeakLiveThreads(), 4);

  console.SetTimerPeriod(lumo::ConsoleTimer::SideDuty, 0);
  Advance(2000);
  EXPECT_EQ(runtime->LiveThreads(), 0);
}

}  // namespace
}  // namespace lumo_test
