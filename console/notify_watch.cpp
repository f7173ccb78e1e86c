#include "console/notify_watch.h"

#include <cstdio>

namespace lumo {

namespace {

// Seconds on one scale for events of consecutive days: date keys are
// YYYYMMDD, so a day's step between two dates is counted as one day.
int64_t Moment(int32_t date, int32_t second) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  // Days from the civil date (proleptic Gregorian), as in Howard Hinnant's algorithm.
  const int yy = y - (m <= 2);
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = int64_t{era} * 146097 + doe;
  return days * 86400 + second;
}

std::string PictureName(const JournalEvent& e) {
  char name[64];
  std::snprintf(name, sizeof name, "%08d-%02d%02d%02d-%s.png", static_cast<int>(e.date),
                e.second / 3600, e.second / 60 % 60, e.second % 60, e.label);
  return name;
}

}  // namespace

WatchFindings NotifyWatch::Check(const LocalTime& now, const std::vector<JournalEvent>& events) {
  WatchFindings found;
  const int32_t today = DateKey(now);
  const int64_t nowMoment = Moment(today, SecondOfDay(now));

  // Give-ups in a row: each give-up and each run stop is taken once, in
  // the journal's order (a stop ends a row).
  int64_t order = 0;
  int64_t lastMoment = -1;
  for (const JournalEvent& e : events) {
    if (e.kind != JournalKind::kGiveUp && e.kind != JournalKind::kRunStopped) continue;
    const int64_t moment = Moment(e.date, e.second);
    order = moment == lastMoment ? order + 1 : 0;
    lastMoment = moment;
    const int64_t key = moment * 64 + (order < 63 ? order : 63);
    if (key <= seenUntil_) continue;
    seenUntil_ = key;
    if (e.kind == JournalKind::kRunStopped) {
      run_ = 0;
      runKey_.clear();
      continue;
    }
    if (runKey_ != e.label) {
      runKey_ = e.label;
      run_ = 0;
    }
    if (++run_ < events_.giveUpsInARow) continue;
    found.giveUps = true;
    found.giveUpKey = e.label;
    found.giveUpCount = run_;
    run_ = 0;
    // The latest picture of this give-up (at most one per kind in 10 minutes).
    found.snapshot.clear();
    for (const JournalEvent& p : events) {
      if (p.kind == JournalKind::kGiveUp && p.ticked && runKey_ == p.label &&
          Moment(p.date, p.second) <= moment)
        found.snapshot = PictureName(p);
    }
  }

  // The game window: lost, and not found again for 10 minutes.
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->kind == JournalKind::kWindowFound) break;
    if (it->kind != JournalKind::kWindowLost) continue;
    const int64_t lost = Moment(it->date, it->second);
    if (nowMoment - lost >= kWindowLostNoticeSeconds && lost != lossNotified_) {
      lossNotified_ = lost;
      found.windowLost = true;
      found.lostSecond = it->second;
    }
    break;
  }

  // The daily report, once a day at its minute (or within the following ten,
  // should a check fall late).
  const int minuteOfDay = now.hour * 60 + now.minute;
  const int reportMinute = events_.dailyHour * 60 + events_.dailyMinute;
  if (dailySent_ != today && minuteOfDay >= reportMinute && minuteOfDay < reportMinute + 10) {
    dailySent_ = today;
    found.dailyReport = true;
  }
  return found;
}

}  // namespace lumo
