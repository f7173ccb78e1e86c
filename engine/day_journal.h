// The journal of a run's day, for the report page: when each task of the
// chain was entered, every give-up, captcha, BOSS or arena fight and lost
// game window, with their local times, and the step calls of each task
// counted per day. Routine threads overlap, so every record takes a short
// lock; step calls are only counted, so a day of them costs a few numbers.
// The journal keeps a bounded number of events: a day's worth and more.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/log_lines.h"
#include "engine/runtime.h"

namespace lumo {

enum class JournalKind : uint8_t {
  kEntered,         // a task became the chain's active task
  kRunStopped,      // the run stopped: no task is active
  kGiveUp,          // a routine gave up (label: the give-up's key)
  kCaptchaRaised,   // the game showed its captcha
  kCaptchaGone,     // ... and it has gone
  kParked,          // a BOSS or multiplayer-arena fight parked the chain
  kReleased,        // ... and released it
  kWindowLost,      // the game window vanished
  kWindowFound,     // ... and a game window was found again
};

struct JournalEvent {
  int32_t date = 0;    // YYYYMMDD
  int32_t second = 0;  // of the day, 0..86399
  JournalKind kind = JournalKind::kEntered;
  int8_t task = -1;        // chain position, -1 for none
  bool ticked = false;     // kEntered: the task was ticked; kGiveUp: a picture was taken
  const char* label = "";  // kGiveUp: a static text naming the give-up
};

// YYYYMMDD and the second of the day of a local time.
int32_t DateKey(const LocalTime& t);
int32_t SecondOfDay(const LocalTime& t);

// Step calls of the chain's tasks on one day, and the dispatcher cycles
// that started none because the task's previous call was still running.
constexpr int kJournalTasks = 16;
struct DaySteps {
  int32_t date = 0;
  int64_t calls[kJournalTasks] = {};
  int64_t skips[kJournalTasks] = {};
};

class DayJournal {
 public:
  // At most this many events are kept; older days go first.
  static constexpr size_t kMaxEvents = 20000;

  explicit DayJournal(Runtime& runtime) : runtime_(runtime) {}
  DayJournal(const DayJournal&) = delete;
  DayJournal& operator=(const DayJournal&) = delete;

  // Records at the runtime's local time now.
  void Record(JournalKind kind, int task = -1, bool ticked = false, const char* label = "");
  // Records at a given local time (a give-up whose picture bears it).
  void RecordAt(const LocalTime& time, JournalKind kind, int task, bool ticked, const char* label);
  // One more step call of the task at `task`.
  void CountStep(int task) { Count(task, &DaySteps::calls); }
  // One more cycle of the task at `task` skipped: its last call still ran.
  void CountSkip(int task) { Count(task, &DaySteps::skips); }

  // Copies of what is kept, oldest first.
  std::vector<JournalEvent> Events();
  // The step calls of `date` (all zero when none were counted).
  DaySteps Steps(int32_t date);

 private:
  void Lock();
  void Unlock() { busy_.clear(std::memory_order_release); }
  void Push(const JournalEvent& event);
  void Count(int task, int64_t (DaySteps::*counts)[kJournalTasks]);

  Runtime& runtime_;
  // A spin lock that sleeps while taken: the holder may be a thread of low
  // priority (the report's writer), which a spinning one must let run.
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  std::vector<JournalEvent> events_;
  DaySteps steps_[2];  // the latest day and the one before
};

}  // namespace lumo
