#include "engine/day_journal.h"

#include <algorithm>

namespace lumo {

int32_t DateKey(const LocalTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

int32_t SecondOfDay(const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

void DayJournal::Lock() {
  while (busy_.test_and_set(std::memory_order_acquire)) runtime_.Sleep(1);
}

void DayJournal::Record(JournalKind kind, int task, bool ticked, const char* label) {
  RecordAt(runtime_.LocalNow(), kind, task, ticked, label);
}

void DayJournal::RecordAt(const LocalTime& time, JournalKind kind, int task, bool ticked,
                          const char* label) {
  JournalEvent event;
  event.date = DateKey(time);
  event.second = SecondOfDay(time);
  event.kind = kind;
  event.task = static_cast<int8_t>(task);
  event.ticked = ticked;
  event.label = label != nullptr ? label : "";
  Lock();
  Push(event);
  Unlock();
}

void DayJournal::Push(const JournalEvent& event) {
  if (events_.size() >= kMaxEvents) {
    // Days before the new event's go first, then the oldest quarter.
    const int32_t latest = event.date;
    auto keep = std::find_if(events_.begin(), events_.end(),
                             [latest](const JournalEvent& e) { return e.date >= latest; });
    if (keep == events_.begin()) keep += static_cast<std::ptrdiff_t>(kMaxEvents / 4);
    events_.erase(events_.begin(), keep);
  }
  events_.push_back(event);
}

void DayJournal::Count(int task, int64_t (DaySteps::*counts)[kJournalTasks]) {
  if (task < 0 || task >= kJournalTasks) return;
  const int32_t date = DateKey(runtime_.LocalNow());
  Lock();
  if (steps_[0].date != date) {
    steps_[1] = steps_[0];
    steps_[0] = DaySteps{};
    steps_[0].date = date;
  }
  ++(steps_[0].*counts)[task];
  Unlock();
}

std::vector<JournalEvent> DayJournal::Events() {
  Lock();
  std::vector<JournalEvent> copy = events_;
  Unlock();
  return copy;
}

DaySteps DayJournal::Steps(int32_t date) {
  Lock();
  DaySteps found;
  found.date = date;
  for (const DaySteps& day : steps_)
    if (day.date == date) found = day;
  Unlock();
  return found;
}

}  // namespace lumo
