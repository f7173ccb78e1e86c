#include "routines/side_cycle.h"

#include "routines/captcha_alarm.h"

namespace lumo {

namespace {

// The skill keys in the order they are pressed: "技能5" down to "技能1".
constexpr int kSkillOrder[kSkillKeys] = {4, 3, 2, 1, 0};
constexpr KeyCode kSkillKeyCodes[kSkillKeys] = {49, 50, 51, 52, 53};  // "1" to "5"

constexpr int32_t kLevelYellow = 0x9FE7FF;  // R 255, G 231, B 159
constexpr KeyCode kArrows[] = {38, 40, 37, 39};  // Up, Down, Left, Right

constexpr int32_t kColumnsRight = 3;

constexpr uint32_t kAlarmHz = 500;
constexpr uint32_t kAlarmMs = 800;

}  // namespace

void SideCycle::level_arrows(const SideOptions& options, StepCall& call) {
  if (!options.vip) return;
  MatchPoint p;
  if (!call.Text("txt_level_char", kLevelYellow, call.Window(), kColumnsRight, p)) return;
  for (KeyCode key : kArrows) context_.game.KeyPress(key);
}

void SideCycle::side_tick() {
  switch (side_step.load()) {
    case kPressSkills: context_.runtime.StartThread([this] { press_skills(); }); break;
    case kArrowCheck: context_.runtime.StartThread([this] { arrow_check(); }); break;
    case kWatchPrompts: context_.runtime.StartThread([this] { watch_prompts(); }); break;
    default: break;
  }
}

void SideCycle::press_skills() {
  const SideOptions options = context_.options.Side();
  for (int skill : kSkillOrder) {
    if (options.skills[static_cast<size_t>(skill)]) context_.game.KeyPress(kSkillKeyCodes[skill]);
  }
  side_step = kArrowCheck;
}

void SideCycle::arrow_check() {
  const SideOptions options = context_.options.Side();
  StepCall call(context_, CallCapture::kPerSearch);
  level_arrows(options, call);
  side_step = kWatchPrompts;
}

void SideCycle::watch_prompts() {
  const SideOptions options = context_.options.Side();
  StepCall call(context_, CallCapture::kPerSearch);
  level_arrows(options, call);
  MatchPoint p;
  if (options.keepAwake &&
      call.Picture("pic_idle_prompt_bar", call.Window(), kColumnsRight, p)) {
    context_.game.Click(p);
    context_.game.ActivateWindow();
  }
  if (options.captchaAlarm &&
      call.Text("txt_captcha_title", kAnyInkColour, call.Window(), kColumnsRight, p)) {
    // Stays on this stage: every tick alarms again until the captcha is gone.
    context_.console.AppendClockLine("]验证码报警");
    if (context_.alarm) context_.alarm->Seen(context_.runtime.LocalNow());
    context_.speaker.Beep(kAlarmHz, kAlarmMs);
    return;
  }
  if (context_.alarm) context_.alarm->NotSeen();
  side_step = kPressSkills;
}

void SideCycle::RunStopped() {
  if (context_.alarm) context_.alarm->NotSeen();
}

}  // namespace lumo
