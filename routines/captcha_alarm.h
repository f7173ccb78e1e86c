// The captcha alarm beyond the beep, for a player in another room: while the
// game shows its captcha the console's taskbar button flashes, and in
// background mode the tray icon shows one balloon per captcha. Both stop
// when the captcha is gone. The side cycle reports what it sees on every
// tick; this file turns that into one raise and one lowering per captcha.
#pragma once

#include <atomic>
#include <string>

#include "engine/day_journal.h"
#include "engine/log_lines.h"

namespace lumo {

// The balloon's title; its text is the date and time of the captcha.
extern const char* const kCaptchaBalloonTitle;  // "验证码报警"

// What the platform shows.
class AlarmSignals {
 public:
  virtual ~AlarmSignals() = default;
  // Flashes the console's taskbar button until the console is brought to the
  // front, or until StopFlashing.
  virtual void StartFlashing() = 0;
  virtual void StopFlashing() = 0;
  // Shows the tray icon's balloon, in background mode only.
  virtual void ShowBalloon(const std::string& title, const std::string& text) = 0;
  // Takes a balloon shown by ShowBalloon away.
  virtual void HideBalloon() = 0;
};

class CaptchaAlarm {
 public:
  explicit CaptchaAlarm(AlarmSignals& signals) : signals_(signals) {}

  // A side-cycle tick saw the captcha at `now`: the first tick of a captcha
  // raises the signals, later ones change nothing.
  void Seen(const LocalTime& now);
  // A tick saw no captcha (or the alarm option is off): a raised alarm is
  // lowered.
  void NotSeen();
  // Each raise and lowering goes into the day's journal from now on; null
  // records nothing. Set before the first run.
  void SetJournal(DayJournal* journal) { journal_ = journal; }

 private:
  DayJournal* journal_ = nullptr;
  AlarmSignals& signals_;
  // Side-cycle ticks overlap; one of them raises, one lowers.
  std::atomic<bool> raised_{false};
};

}  // namespace lumo
