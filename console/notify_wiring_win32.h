// The notifications of the real console: started with the console's log, and
// the run's stop with the day's totals from the journal.
#pragma once

#include <string>
#include <vector>

#include "engine/day_journal.h"
#include "engine/runtime.h"

namespace lumo {

class ConsoleAccess;

// Reads notify.ini (protecting its password) and sends through the log.
void WireNotifications(ConsoleAccess& console);
// The run stopped: the "停止" notice with today's totals so far.
void NotifyRunStopped(DayJournal& journal, Runtime& runtime, const std::vector<std::string>& taskNames);

}  // namespace lumo
