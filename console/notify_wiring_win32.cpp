#include "console/notify_wiring_win32.h"

#include <windows.h>

#include "console/notify_totals.h"
#include "console/notify_watch.h"
#include "console/report_page.h"
#include "engine/console_access.h"
#include "notify/notifier_win32.h"
#include "notify/notify_lines.h"

namespace lumo {

namespace {

constexpr DWORD kWatchPeriodMs = 20 * 1000;

std::string Totals(DayJournal& journal, const LocalTime& now, const std::vector<std::string>& names) {
  const int32_t date = DateKey(now);
  return DayTotalsText(SummarizeDay(date, SecondOfDay(now), journal.Events(), journal.Steps(date), names));
}

struct Watcher {
  DayJournal& journal;
  Runtime& runtime;
  const std::vector<std::string>& names;
  NotifyWatch watch;
};

DWORD WINAPI WatchJournal(void* context) {
  Watcher& w = *static_cast<Watcher*>(context);
  while (true) {
    Sleep(kWatchPeriodMs);
    const LocalTime now = w.runtime.LocalNow();
    const WatchFindings found = w.watch.Check(now, w.journal.Events());
    if (found.giveUps)
      Notify(NotifyEvent::kGiveUp, NoticeTitle(NotifyEvent::kGiveUp),
             GiveUpContent(found.giveUpKey, found.giveUpCount, found.snapshot));
    if (found.windowLost) {
      LocalTime lost = now;
      lost.hour = found.lostSecond / 3600;
      lost.minute = found.lostSecond / 60 % 60;
      lost.second = found.lostSecond % 60;
      Notify(NotifyEvent::kGameWindow, NoticeTitle(NotifyEvent::kGameWindow),
             GameWindowContent(lost));
    }
    if (found.dailyReport)
      Notify(NotifyEvent::kDailyReport, NoticeTitle(NotifyEvent::kDailyReport),
             DailyContent(now, Totals(w.journal, now, w.names)));
  }
}

}  // namespace

void WireNotifications(ConsoleAccess& console, DayJournal& journal, Runtime& runtime,
                       const std::vector<std::string>& taskNames) {
  StartNotifications([&console](const std::string& message) { console.AppendClockLine(message); });
  const NotifySettings* settings = NotificationSettings();
  if (settings == nullptr) return;
  // Lives as long as the process, like its thread.
  auto* watcher = new Watcher{journal, runtime, taskNames, NotifyWatch(settings->events)};
  HANDLE thread = CreateThread(nullptr, 0, WatchJournal, watcher, 0, nullptr);
  if (thread != nullptr) CloseHandle(thread);
}

void NotifyRunStopped(DayJournal& journal, Runtime& runtime, const std::vector<std::string>& taskNames) {
  const LocalTime now = runtime.LocalNow();
  Notify(NotifyEvent::kStop, NoticeTitle(NotifyEvent::kStop),
         StopContent(now, Totals(journal, now, taskNames)));
}

}  // namespace lumo
