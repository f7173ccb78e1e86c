#include "console/notify_wiring_win32.h"

#include "console/notify_totals.h"
#include "console/report_page.h"
#include "engine/console_access.h"
#include "notify/notifier_win32.h"
#include "notify/notify_lines.h"

namespace lumo {

void WireNotifications(ConsoleAccess& console) {
  StartNotifications([&console](const std::string& message) { console.AppendClockLine(message); });
}

void NotifyRunStopped(DayJournal& journal, Runtime& runtime, const std::vector<std::string>& taskNames) {
  const LocalTime now = runtime.LocalNow();
  const int32_t date = DateKey(now);
  const DaySummary day =
      SummarizeDay(date, SecondOfDay(now), journal.Events(), journal.Steps(date), taskNames);
  Notify(NotifyEvent::kStop, NoticeTitle(NotifyEvent::kStop), StopContent(now, DayTotalsText(day)));
}

}  // namespace lumo
