// Text of the log list's lines: clock lines and date-time lines.
#pragma once

#include <string>

namespace lumo {

// A local wall-clock reading, fields as people read them (month 1-12).
struct LocalTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

// The local time now.
LocalTime CurrentLocalTime();

// "[" hour ":" minute followed by the message (which begins with "]"); no
// leading zeros, so 9:05 reads "[9:5".
std::string ClockLine(const LocalTime& t, const std::string& message);

// "%d年%d月%d日" followed by the time of day, shortened from the right: the
// seconds are shown only when not 0, the minutes only when they or the
// seconds are shown, the hour likewise.
std::string DateTimeText(const LocalTime& t);

// The line the log list shows for a selection request; -1 when the list is
// empty. The writers ask for 1000 (some for 10000) to bring the newest line
// into view, so such a request, and any past the last line, selects the last
// line however long the log has grown (taken as an index it would pin the
// view on an old line once the log holds more lines).
int EffectiveSelection(int requested, int lineCount);

}  // namespace lumo
