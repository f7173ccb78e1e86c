// The day's totals as a notification's text: per task its laps, step calls
// and give-ups, then the captchas and the time the game window was lost, as
// the report page counts them.
#pragma once

#include <string>

#include "console/report_page.h"

namespace lumo {

std::string DayTotalsText(const DaySummary& day);

}  // namespace lumo
