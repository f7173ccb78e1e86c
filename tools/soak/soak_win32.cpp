// A long run of the whole task chain, watched for leaks: starts the real
// assistant with the game stand-in loaded into its process on the world
// scenario (every task has work on every lap), all eleven tasks ticked,
// presses the start button as a user would and samples the assistant's
// resources every few seconds until the time is up; then compares the end
// with the state after the first lap.
//
//   soak.exe [--minutes N] [--console xp|win7] [--interval S] [--first-return S]
//            [--after-lap S] [--quiet-limit S] [--scenario FILE] [--memory-walk on|off]
//
// --minutes       how long the chain runs from the start button (default 60)
// --console       the console the assistant opens (default xp)
// --interval      seconds between samples (default 5)
// --first-return  seconds from launch to the first quarter hour of the
//                 assistant's clock, which ends the first lap's field hunt
//                 (default 240); later laps end at the quarter hours after
// --after-lap     the run goes on at least this long after the first lap
//                 (default: two windows of samples)
// --quiet-limit   seconds without a new log line taken as a stall (default 180)
// --scenario      the stand-in's scenario (default standin/scenes/world.scn)
// --memory-walk   off leaves the committed memory unread (default on). Under
//                 Wine each region queried runs on a thread of the assistant,
//                 a few hundred wake-ups a sample: a run that measures the
//                 assistant's CPU turns it off.
//
// At each lap's end it prints the lap's CPU time and memory (the committed
// private memory and RssAnon at the lap's last sample and at their highest
// in it); the summary gives every figure at the start, after the first lap,
// at the end and at its highest.
//
// Exit code 0 when nothing grew, 1 on a fault (growth, a bound passed, the
// assistant died or stopped logging, no lap ended), 2 when it could not start.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/detached_thread_win32.h"
#include "engine/run_control.h"
#include "routines/build_upgrade.h"
#include "routines/task_table.h"
#include "routines/routine_wiring.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/assistant_run.h"
#include "tests/support/log_list.h"
#include "tests/support/scenario_files.h"
#include "tools/soak/cpu_report_win32.h"
#include "tools/soak/process_figures_win32.h"
#include "tools/soak/soak_report.h"
#include "tools/soak/soak_verdict.h"

namespace {

using lumo_soak::Figures;
using lumo_soak::Sample;

struct Options {
  double minutes = 60;
  bool win7 = false;
  unsigned intervalS = 5;
  unsigned firstReturnS = 240;
  unsigned afterLapS = 0;  // 0: two windows of samples
  unsigned quietLimitS = 180;
  std::wstring scenario;
  bool memoryWalk = true;
};

constexpr int kGameWidth = 1000, kGameHeight = 600;
// The longest a step routine or timer handler runs: a step's longest wait
// (800 ms) and a few captures and searches, with room for a loaded machine.
constexpr unsigned kLongestWorkMs = 2000;
// Private memory may grow this much after the first lap (or by whole
// buffers of the game window's size, see FigureRules): the log list keeps
// every line (a few kB a lap) and heaps settle. A capture that leaks costs
// megabytes a minute, far beyond it.
constexpr double kMemoryTolerancePercent = 5;

void Print(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool ParseOptions(Options& options) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  bool ok = argv != nullptr && argc % 2 == 1;
  for (int i = 1; ok && i + 1 < argc; i += 2) {
    const std::wstring option = argv[i];
    const wchar_t* value = argv[i + 1];
    const unsigned number = unsigned(std::wcstoul(value, nullptr, 10));
    if (option == L"--minutes") options.minutes = std::wcstod(value, nullptr);
    else if (option == L"--console") options.win7 = std::wstring(value) == L"win7";
    else if (option == L"--interval") options.intervalS = number;
    else if (option == L"--first-return") options.firstReturnS = number;
    else if (option == L"--after-lap") options.afterLapS = number;
    else if (option == L"--quiet-limit") options.quietLimitS = number;
    else if (option == L"--scenario") options.scenario = value;
    else if (option == L"--memory-walk") options.memoryWalk = std::wstring(value) != L"off";
    else ok = false;
  }
  if (argv) LocalFree(argv);
  return ok && options.minutes > 0 && options.intervalS > 0;
}


// The settings a lap on the world expects: every task of the chain ticked.
lumo_test::AssistantOptions WorldOptions() {
  lumo_test::AssistantOptions options;
  for (const lumo::TaskEntry& task : lumo::TaskTable()) options.checked.push_back(task.checkBox);
  options.checked.push_back("选择框33");  // 是否重置迷宫
  options.combos["组合框2"] = 1;          // technology line 1: 兵种生命
  options.edits["编辑框11"] = "99999";    // ... upgraded on every lap
  options.combos["组合框8"] = 0;          // the farm sows money
  options.edits["编辑框13"] = "12";       // the maze's floor limit
  options.combos["组合框7"] = 0;          // the hunt returns at the quarter hours
  options.radios = {{"单选框13", true}, {"单选框14", false},  // 做紫色
                    {"单选框7", false}, {"单选框8", true},    // 不使用 (maze key)
                    {"单选框3", false}, {"单选框4", true}};   // 不打宝箱
  return options;
}

// Threads a running chain may add to those the process has before it starts:
// those its work may hold at once, and the workers that wait for the next
// start once their work is done (detached_thread_win32.h), at most
// kMaxIdleWorkers of them. Idle workers already there before the start are
// counted in both, so the bound is that much looser than it need be.
int64_t RunningChainThreads() {
  unsigned shortestPeriod = ~0u;
  for (const lumo::ChainRow* row : lumo::ChainRows())
    shortestPeriod = std::min(shortestPeriod, row->periodMs);
  return lumo_soak::RunningThreadAllowance(shortestPeriod, lumo::kSideTimerMs,
                                           lumo::kScheduleTimerMs, lumo::kReturnTimerMs,
                                           kLongestWorkMs) +
         lumo::kMaxIdleWorkers;
}

// The console's log list, read from the first line not yet read.
class LogReader {
 public:
  explicit LogReader(HWND list) : list_(list) {}
  std::vector<std::string> NewLines() {
    std::vector<std::string> lines = lumo_test::LogListLines(list_, read_);
    read_ += lines.size();
    return lines;
  }
  size_t count() const { return read_; }

 private:
  HWND list_;
  size_t read_ = 0;
};

double SecondsSince(ULONGLONG tick) { return double(GetTickCount64() - tick) / 1000.0; }


// What a run left: its samples, where the first lap ended, and the faults
// seen while it ran.
struct RunRecord {
  std::vector<Sample> samples;
  int laps = 0;
  bool lapped = false;
  size_t firstAfterLap = 0;  // the first sample taken after the first lap
  double firstLapS = 0;
  double firstLapCpuS = 0;  // the assistant's CPU time when the first lap ended
  lumo_soak::CpuReading firstLapCpu;  // the same, whole and apart
  std::vector<std::string> faults;
};

// Samples the running assistant every interval, printing each sample and
// each new log line, until the planned time is up and enough samples follow
// the first lap, or the assistant dies, falls silent or never laps.
RunRecord Watch(const Options& options, HANDLE process, int unixPid, LogReader& log,
                const lumo_test::StandIn& standIn, const lumo_soak::CpuReading& cpuAtStart,
                ULONGLONG pressed, unsigned afterLapS) {
  RunRecord record;
  // The last task hands over to the building task with this line: a lap.
  const std::string lapLine = lumo::BuildTask::kRow.entryLine;
  const double plannedS = options.minutes * 60;
  double lapStarted = 0;
  lumo_soak::CpuReading lapCpu = cpuAtStart;
  size_t lapFirstSample = 0;  // the first sample taken in the running lap
  ULONGLONG lastLine = pressed;

  for (unsigned n = 1;; ++n) {
    // Samples keep to their schedule however long a reading takes.
    const ULONGLONG due = pressed + ULONGLONG(n) * options.intervalS * 1000;
    const ULONGLONG now = GetTickCount64();
    if (due > now) Sleep(DWORD(due - now));

    for (const std::string& line : log.NewLines()) {
      Print("  log " + line);
      lastLine = GetTickCount64();
      if (!lumo_test::EndsWith(line, lapLine)) continue;
      const double at = SecondsSince(pressed);
      char text[96];
      std::snprintf(text, sizeof text, "soak: lap %d ended at %.0f s, after %.0f s",
                    ++record.laps, at, at - lapStarted);
      Print(text);
      // Each lap's CPU time, whole and apart: from the second lap on a lap
      // is a whole quarter hour of the chain, the hunt's sweep included.
      const lumo_soak::CpuReading cpu = lumo_soak::ReadCpu(process, unixPid, standIn);
      for (const std::string& cpuLine :
           lumo_soak::CpuReport("lap " + std::to_string(record.laps), lapCpu, cpu, at - lapStarted))
        Print(cpuLine);
      lapCpu = cpu;
      // Its memory: at the lap's last sample and at its highest.
      Print("soak: " + lumo_soak::LapMemoryLine("lap " + std::to_string(record.laps),
                                                record.samples, lapFirstSample,
                                                record.samples.size()));
      lapFirstSample = record.samples.size();
      if (record.laps == 1) {
        record.firstLapS = at;
        record.firstLapCpuS = cpu.processS;
        record.firstLapCpu = cpu;
      }
      lapStarted = at;
    }
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
      record.faults.push_back("the assistant ended during the run");
      return record;
    }

    Sample sample;
    sample.seconds = SecondsSince(pressed);
    sample.laps = record.laps;
    sample.figures = lumo_soak::ReadFigures(process, unixPid, options.memoryWalk);
    if (!record.lapped && record.laps > 0) {
      record.lapped = true;
      record.firstAfterLap = record.samples.size();
    }
    record.samples.push_back(sample);
    Print(lumo_soak::TableLine(sample, log.count()));

    if (SecondsSince(lastLine) > options.quietLimitS) {
      record.faults.push_back("the log stayed silent for " + std::to_string(options.quietLimitS) +
                              " s");
      return record;
    }
    if (sample.seconds >= plannedS && record.lapped &&
        sample.seconds >= record.firstLapS + afterLapS)
      return record;
    if (!record.lapped && sample.seconds >= plannedS + afterLapS) {
      record.faults.push_back("no lap ended within " + std::to_string(int(plannedS + afterLapS)) +
                              " s");
      return record;
    }
  }
}

}  // namespace

int main() {
  Options options;
  if (!ParseOptions(options)) {
    std::fprintf(stderr,
                 "usage: soak [--minutes N] [--console xp|win7] [--interval S] "
                 "[--first-return S] [--after-lap S] [--quiet-limit S] [--scenario FILE] "
                 "[--memory-walk on|off]\n");
    return 2;
  }
  if (options.scenario.empty())
    options.scenario = lumo_test::SourcePath("standin/scenes/world.scn");
  const std::string scenario = lumo_test::ReadText(options.scenario);
  if (scenario.empty()) {
    std::fprintf(stderr, "soak: cannot read the scenario\n");
    return 2;
  }
  const char* console = options.win7 ? "WIN7+" : "XP";

  lumo_soak::Limits limits;
  limits.memoryTolerancePercent = kMemoryTolerancePercent;
  limits.bufferMB = kGameWidth * kGameHeight * 4 / double(1 << 20);
  const unsigned afterLapS =
      options.afterLapS > 0 ? options.afterLapS : unsigned(2 * limits.window * options.intervalS);

  lumo_test::ReportedWindowsVersion version(options.win7 ? L"win7" : L"winxp64");
  if (!version.ok()) {
    std::fprintf(stderr, "soak: cannot choose the console\n");
    return 2;
  }
  lumo_test::StandInOptions standIn;
  standIn.scenario = scenario;
  standIn.win7Console = options.win7;
  standIn.width = kGameWidth;
  standIn.height = kGameHeight;

  // The first quarter hour of the assistant's clock ends the first lap's
  // hunt; it comes `firstReturnS` after the launch.
  SetEnvironmentVariableW(L"TZ", lumo_test::QuarterHourTimeZone(options.firstReturnS).c_str());
  // The assistant counts its step calls per task for the CPU report.
  SetEnvironmentVariableW(lumo_soak::kStepMeterVariable, L"1");
  const ULONGLONG launched = GetTickCount64();
  lumo_test::AssistantRun run;
  const bool started = run.Start(standIn, WorldOptions());
  SetEnvironmentVariableW(L"TZ", nullptr);
  SetEnvironmentVariableW(lumo_soak::kStepMeterVariable, nullptr);
  if (!started) {
    std::fprintf(stderr, "soak: the assistant did not come up with the game found\n");
    return 2;
  }
  HANDLE process = run.standIn().process();
  // Under Wine the memory figures come from the Linux side only.
  int unixPid = 0;
  if (lumo_soak::UnderWine() &&
      !lumo_test::WaitUntil(
          [&] { return (unixPid = lumo_soak::FindUnixProcess("assistant.exe")) != 0; }, 10000)) {
    std::fprintf(stderr, "soak: the assistant's Wine process is not in /proc\n");
    return 2;
  }

  const Figures atStart = lumo_soak::ReadFigures(process, unixPid, options.memoryWalk);
  const int64_t chainThreads = RunningChainThreads();
  limits.threadBound = atStart.threads + chainThreads;
  char intro[400];
  std::snprintf(intro, sizeof intro,
                "soak: %s console, %.1f min from the start button, a sample every %u s; first "
                "quarter hour %u s after launch; Wine process %d; thread bound %lld (%lld before "
                "the start + %lld for a running chain)",
                console, options.minutes, options.intervalS, options.firstReturnS, unixPid,
                (long long)limits.threadBound, (long long)atStart.threads,
                (long long)chainThreads);
  Print(intro);

  LogReader log(run.Control("列表框1"));
  log.NewLines();  // the lines from before the start button
  const lumo_soak::CpuReading cpuBefore = lumo_soak::ReadCpu(process, unixPid, run.standIn());
  const double cpuAtStart = cpuBefore.processS;
  run.PressStart();
  const ULONGLONG pressed = GetTickCount64();
  Print("soak: started");
  Print(lumo_soak::TableHeader());
  Sample start;
  start.figures = atStart;
  Print(lumo_soak::TableLine(start, log.count()) + " (before the start button)");

  RunRecord record =
      Watch(options, process, unixPid, log, run.standIn(), cpuBefore, pressed, afterLapS);
  const double runS = SecondsSince(pressed);
  Print("soak: " + lumo_soak::LapMemoryLine("the whole run", record.samples, 0,
                                            record.samples.size()));
  const lumo_soak::CpuReading cpuAtEnd = lumo_soak::ReadCpu(process, unixPid, run.standIn());
  const double cpuS = cpuAtEnd.processS;

  char times[400];
  std::snprintf(times, sizeof times,
                "soak: %s console: %d laps in %.0f s (first lap %.0f s); the start button came "
                "%.0f s after the launch; the assistant used %.1f s of CPU, %.2f %% of one core "
                "(%.2f %% after the first lap)",
                console, record.laps, runS, record.firstLapS, double(pressed - launched) / 1000.0,
                cpuS - cpuAtStart, 100 * (cpuS - cpuAtStart) / runS,
                record.lapped && runS > record.firstLapS
                    ? 100 * (cpuS - record.firstLapCpuS) / (runS - record.firstLapS)
                    : 0.0);
  Print(times);
  for (const std::string& line : lumo_soak::CpuReport("the whole run", cpuBefore, cpuAtEnd, runS))
    Print(line);
  if (record.lapped && runS > record.firstLapS) {
    for (const std::string& line : lumo_soak::CpuReport("after the first lap", record.firstLapCpu,
                                                        cpuAtEnd, runS - record.firstLapS))
      Print(line);
  }
  if (record.lapped) {
    const lumo_soak::Summary summary =
        lumo_soak::Summarise(atStart, record.samples, record.firstAfterLap, limits);
    for (const std::string& line : lumo_soak::SummaryLines(summary, options.intervalS)) Print(line);
    for (const lumo_soak::SummaryRow& row : summary.rows)
      if (row.failed) record.faults.push_back(row.name + ": " + row.verdict);
  }
  for (const std::string& fault : record.faults) Print("soak: FAULT: " + fault);
  Print(record.faults.empty() ? "soak: PASS" : "soak: FAIL");
  return record.faults.empty() ? 0 : 1;
}
