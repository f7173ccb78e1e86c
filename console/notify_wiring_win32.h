// The notifications of the real console: started with the console's log; the
// run's stop with the day's totals from the journal; and a watcher thread
// that reads the journal every 20 seconds for give-ups in a row, a game
// window lost for 10 minutes and the daily report's time.
#pragma once

#include <string>
#include <vector>

#include "engine/day_journal.h"
#include "engine/runtime.h"

namespace lumo {

class ConsoleAccess;

// Reads notify.ini (protecting its password) and sends through the log. The
// journal, runtime and names live as long as the process.
void WireNotifications(ConsoleAccess& console, DayJournal& journal, Runtime& runtime,
                       const std::vector<std::string>& taskNames);
// The run stopped: the "停止" notice with today's totals so far.
void NotifyRunStopped(DayJournal& journal, Runtime& runtime, const std::vector<std::string>& taskNames);

}  // namespace lumo
