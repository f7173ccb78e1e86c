#include "routines/captcha_alarm.h"

namespace lumo {

const char* const kCaptchaBalloonTitle = "验证码报警";

void CaptchaAlarm::Seen(const LocalTime& now) {
  if (raised_.exchange(true)) return;
  if (journal_ != nullptr) journal_->RecordAt(now, JournalKind::kCaptchaRaised, -1, false, "");
  signals_.StartFlashing();
  signals_.ShowBalloon(kCaptchaBalloonTitle, DateTimeText(now));
}

void CaptchaAlarm::NotSeen() {
  if (!raised_.exchange(false)) return;
  if (journal_ != nullptr) journal_->Record(JournalKind::kCaptchaGone);
  signals_.StopFlashing();
  signals_.HideBalloon();
}

}  // namespace lumo
