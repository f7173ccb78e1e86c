#include "routines/side_cycle.h"

#include "routines/captcha_alarm.h"

namespace lumo {

namespace {

// side_step: the stages in turn; a run starts at the first.
constexpr int32_t kPressSkills = 1, kArrowCheck = 2, kWatchPrompts = 3;

// Skill check boxes and their keys, in the order they are pressed: 5 to 1.
struct Skill {
  const char* checkBox;
  KeyCode key;
};
constexpr Skill kSkills[] = {
    {"选择框28", 53},  // 技能5
    {"选择框26", 52},  // 技能4
    {"选择框29", 51},  // 技能3
    {"选择框27", 50},  // 技能2
    {"选择框25", 49},  // 技能1
};

constexpr const char* kVipCheckBox = "选择框37";      // 开启VOR VIP功能
constexpr const char* kIdleCheckBox = "选择框18";     // 保持游戏不出现提示
constexpr const char* kCaptchaCheckBox = "选择框34";  // 验证码识别与报警

constexpr int32_t kLevelYellow = 0x9FE7FF;  // R 255, G 231, B 159
constexpr KeyCode kArrows[] = {38, 40, 37, 39};  // Up, Down, Left, Right

constexpr int32_t kColumnsRight = 3;

constexpr uint32_t kAlarmHz = 500;
constexpr uint32_t kAlarmMs = 800;

void level_arrows(RoutineContext& context, StepCall& call) {
  if (!context.console.IsChecked(kVipCheckBox)) return;
  MatchPoint p;
  if (!call.Text("txt_level_char", kLevelYellow, call.Window(), kColumnsRight, p)) return;
  for (KeyCode key : kArrows) context.game.key_press(key);
}

}  // namespace

void side_tick(RoutineContext& context) {
  switch (side_step.load()) {
    case kPressSkills: context.runtime.StartThread([&context] { press_skills(context); }); break;
    case kArrowCheck: context.runtime.StartThread([&context] { arrow_check(context); }); break;
    case kWatchPrompts: context.runtime.StartThread([&context] { watch_prompts(context); }); break;
    default: break;
  }
}

void press_skills(RoutineContext& context) {
  for (const Skill& skill : kSkills) {
    if (context.console.IsChecked(skill.checkBox)) context.game.key_press(skill.key);
  }
  side_step = kArrowCheck;
}

void arrow_check(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  level_arrows(context, call);
  side_step = kWatchPrompts;
}

void watch_prompts(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  level_arrows(context, call);
  MatchPoint p;
  if (context.console.IsChecked(kIdleCheckBox) &&
      call.Picture("pic_idle_prompt_bar", call.Window(), kColumnsRight, p)) {
    context.game.click(p);
    context.game.activate_window();
  }
  if (context.console.IsChecked(kCaptchaCheckBox) &&
      call.Text("txt_captcha_title", kAnyInkColour, call.Window(), kColumnsRight, p)) {
    // Stays on this stage: every tick alarms again until the captcha is gone.
    context.console.AppendClockLine("]验证码报警");
    if (context.alarm) context.alarm->Seen(context.runtime.LocalNow());
    context.speaker.Beep(kAlarmHz, kAlarmMs);
    return;
  }
  if (context.alarm) context.alarm->NotSeen();
  side_step = kPressSkills;
}

void PlugSideCycle(TaskEngine& engine, RoutineContext& context) {
  engine.timers().side_tick = [&context] { side_tick(context); };
}

}  // namespace lumo
