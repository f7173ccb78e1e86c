// The report page on disk: "reports\YYYYMMDD.html" beside the executable,
// rewritten every kReportPeriodMs during a run and at its stop, by a thread
// of the lowest priority that the routines never wait for. A page that
// cannot be written costs one log line per run; at most kReportCap pages
// stay, the oldest go first.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "console/report_page.h"
#include "engine/console_access.h"
#include "engine/day_journal.h"
#include "engine/runtime.h"

namespace lumo {

// The folder beside the executable, and today's page in it (by the clock
// the log lines read).
std::wstring ReportFolderPath();
std::wstring TodayReportPath();
bool TodayReportExists();

class ReportWriter {
 public:
  ReportWriter(DayJournal& journal, Runtime& runtime, ConsoleAccess& console,
               std::vector<std::string> taskNames, std::wstring folder = ReportFolderPath());
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // On the user-interface thread. A start writes the page at once and then
  // every period; a stop writes it once more. The writer's thread starts
  // with the first run and lives as long as the process.
  void RunStarted();
  void RunStopped();

 private:
  void Loop();
  void Write();
  ResourceSample Sample(int32_t second);
  bool WritePage(int32_t date, int32_t endSecond);

  DayJournal& journal_;
  Runtime& runtime_;
  ConsoleAccess& console_;
  std::vector<std::string> taskNames_;
  std::wstring folder_;
  std::atomic<bool> started_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> writeAsked_{false};
  std::atomic<bool> failedThisRun_{false};
  // The writer thread's own: the last page's day and the samples of that day.
  int32_t lastDate_ = 0;
  std::vector<ResourceSample> samples_;
  ULONGLONG lastCpu_ = 0;   // the process's kernel and user time, 100 ns
  DWORD lastTick_ = 0;
};

}  // namespace lumo
