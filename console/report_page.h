// The report page of a day: a self-contained HTML page (UTF-8, inline SVG
// and CSS, no script, nothing fetched) with the timeline of the chain's
// tasks, the give-ups, captchas, fights and lost game windows on it, a table
// per task, the day's totals and the assistant's own CPU share and memory
// at each rewrite. Browsers without SVG show the tables. Built from the day
// journal by pure functions; the writer on disk is report_writer_win32.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/day_journal.h"

namespace lumo {

// The folder beside the executable and the most pages it keeps.
extern const char* const kReportFolder;  // "reports"
constexpr size_t kReportCap = 31;
// Rewritten this often during a run, and at its stop.
constexpr unsigned kReportPeriodMs = 10 * 60 * 1000;
// Logged once per run when a page cannot be written.
extern const char* const kReportFailedLine;

// "20261214.html".
std::string ReportFileName(int32_t date);
// "]今日报告：reports\20261214.html": the clock line at a run's stop.
std::string ReportStopMessage(int32_t date);
// The report pages among `fileNames` to delete, oldest first, so that at
// most `cap` remain; other files are left alone.
std::vector<std::string> ReportFilesToRemove(std::vector<std::string> fileNames, size_t cap);

// The assistant's own use at one rewrite.
struct ResourceSample {
  int32_t second = 0;        // of the day
  double cpuPercent = 0;     // of one processor's time since the previous sample
  double memoryMb = 0;       // working set
};

using Span = std::pair<int32_t, int32_t>;  // seconds of the day, from and to

struct TaskDay {
  std::string name;
  int laps = 0;             // entered ticked
  int64_t steps = 0;        // step calls
  int64_t skipped = 0;      // cycles that found the task's last call still running
  int giveUps = 0;
  int32_t activeSeconds = 0;
  std::vector<Span> bands;  // while it was the chain's active task
};

struct GiveUpMark {
  int32_t second = 0;
  int task = -1;
  std::string key;
  std::string snapshot;  // the picture's base name, empty without one
};

struct DaySummary {
  int32_t date = 0;
  std::vector<TaskDay> tasks;
  std::vector<GiveUpMark> giveUps;
  std::vector<Span> captchas;
  std::vector<Span> fights;       // BOSS and multiplayer arena: park to release
  std::vector<Span> windowLost;   // lost to found again
};

// The day `date` as the journal's events tell it, up to `endSecond` (the
// moment of writing for today, 86400 for a day gone by): what was open at
// midnight starts at 0, what is still open ends at `endSecond`.
DaySummary SummarizeDay(int32_t date, int32_t endSecond, const std::vector<JournalEvent>& events,
                        const DaySteps& steps, const std::vector<std::string>& taskNames);

std::string BuildReportPage(const DaySummary& day, const std::vector<ResourceSample>& samples);

}  // namespace lumo
