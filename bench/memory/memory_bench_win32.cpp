// The assistant's private memory while it plays, read from outside as Linux
// counts it (RssAnon of the assistant's Wine process, /proc/PID/status):
// idle with its console built and the game found, during the city lap, and
// during a field hunt's sweep. The real assistant runs with the stand-in
// loaded into its process, as in the demo and the end-to-end tests.
//
//   memory_bench.exe [--console xp|win7] [--city S] [--hunt S] [--interval S]
//
// --city      seconds of the city lap sampled from the start button (default 120)
// --hunt      seconds of the hunt's sweep sampled (default 90)
// --interval  seconds between samples (default 1)
//
// City lap: standin/scenes/city.scn with the demo's options (the six city
// tasks and the bounty task); the chain hands over to the bounty task about
// 70 s after the start button and the bounty task runs on. Field hunt:
// standin/scenes/field.scn with the building task, the gold mine and the
// hunt ticked (as the field lap's end-to-end test); after its battle the
// hunt sweeps the empty map, and the clock's quarter hour, which would end
// the hunt, is set beyond the samples.
//
// Prints each phase's figures and whether the goal holds: at most 32 MB
// after two minutes of the city lap and at most 8 MB over the idle figure.
// Run it in a Wine session of the 64-bit tree:
//   tools/wine/session.sh exec BUILD/win64 BUILD/win64/bin/memory_bench.exe --console xp
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/assistant_run.h"
#include "tests/support/scenario_files.h"
#include "tools/soak/process_figures_win32.h"

namespace {

constexpr double kGoalMB = 32;
constexpr double kGoalOverIdleMB = 8;
// How long the console stays idle before the start button, for the idle figure.
constexpr unsigned kIdleS = 10;

struct Options {
  bool win7 = false;
  unsigned citySeconds = 120;
  unsigned huntSeconds = 90;
  unsigned intervalS = 1;
};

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
    const unsigned number = unsigned(std::wcstoul(argv[i + 1], nullptr, 10));
    if (option == L"--console") options.win7 = std::wstring(argv[i + 1]) == L"win7";
    else if (option == L"--city") options.citySeconds = number;
    else if (option == L"--hunt") options.huntSeconds = number;
    else if (option == L"--interval") options.intervalS = std::max(1u, number);
    else ok = false;
  }
  if (argv) LocalFree(argv);
  return ok;
}

struct Sample {
  double seconds = 0;  // since the start button
  double rssAnonMB = 0;
};

// The running assistant, watched from outside.
class Watched {
 public:
  bool Start(bool win7, const std::string& scenario, const lumo_test::AssistantOptions& options,
             unsigned quarterHourAfterS) {
    lumo_test::StandInOptions standIn;
    standIn.scenario = scenario;
    standIn.win7Console = win7;
    if (quarterHourAfterS > 0)
      SetEnvironmentVariableW(L"TZ", lumo_test::QuarterHourTimeZone(quarterHourAfterS).c_str());
    const bool started = run_.Start(standIn, options);
    SetEnvironmentVariableW(L"TZ", nullptr);
    if (!started) return false;
    return lumo_test::WaitUntil(
        [&] { return (unixPid_ = lumo_soak::FindUnixProcess("assistant.exe")) != 0; }, 10000);
  }

  // The level while idle: the lowest of the last samples of `seconds`.
  double Idle(unsigned seconds) {
    double lowest = 0;
    for (unsigned i = 0; i < seconds; ++i) {
      Sleep(1000);
      const double now = lumo_soak::RssAnonMB(unixPid_);
      lowest = i == 0 ? now : std::min(lowest, now);
    }
    return lowest;
  }

  void PressStart() {
    run_.PressStart();
    pressed_ = GetTickCount64();
  }

  double SinceStart() const { return double(GetTickCount64() - pressed_) / 1000.0; }

  // Samples every interval until `untilS` after the start button, or until
  // `stop` says so.
  template <typename Stop>
  std::vector<Sample> SampleUntil(double untilS, unsigned intervalS, Stop stop) {
    std::vector<Sample> samples;
    while (SinceStart() < untilS && !stop()) {
      Sleep(intervalS * 1000);
      samples.push_back(Sample{SinceStart(), lumo_soak::RssAnonMB(unixPid_)});
    }
    return samples;
  }

  // The committed private memory (a walk of the process's regions), in MB.
  double CommittedMB() {
    const lumo_soak::Figures figures =
        lumo_soak::ReadFigures(run_.standIn().process(), unixPid_, true);
    return figures.committedBytes > 0 ? double(figures.committedBytes) / (1 << 20) : -1;
  }
  int64_t Threads() {
    return lumo_soak::ReadFigures(run_.standIn().process(), unixPid_, false).threads;
  }

  bool HasLine(const std::string& tail) const {
    for (const std::string& line : run_.LogLines())
      if (lumo_test::EndsWith(line, tail)) return true;
    return false;
  }
  bool Running() { return WaitForSingleObject(run_.standIn().process(), 0) == WAIT_TIMEOUT; }

 private:
  lumo_test::AssistantRun run_;
  int unixPid_ = 0;
  ULONGLONG pressed_ = 0;
};

// The sample nearest to `seconds`.
const Sample* At(const std::vector<Sample>& samples, double seconds) {
  const Sample* best = nullptr;
  for (const Sample& s : samples)
    if (!best || std::abs(s.seconds - seconds) < std::abs(best->seconds - seconds)) best = &s;
  return best;
}

const Sample* Peak(const std::vector<Sample>& samples) {
  const Sample* best = nullptr;
  for (const Sample& s : samples)
    if (!best || s.rssAnonMB > best->rssAnonMB) best = &s;
  return best;
}

std::string Line(const char* what, double mb, double idle) {
  char text[160];
  std::snprintf(text, sizeof text, "  %-48s %6.1f MB  (%+5.1f over idle)", what, mb, mb - idle);
  return text;
}

std::string SampleLine(const char* what, const Sample* s, double idle) {
  if (!s) return std::string("  ") + what + ": no sample";
  char label[96];
  std::snprintf(label, sizeof label, "%s (at %.0f s)", what, s->seconds);
  return Line(label, s->rssAnonMB, idle);
}

bool CityLap(const Options& options, const char* console) {
  const std::string scenario = lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/city.scn"));
  lumo_test::AssistantOptions settings;
  // The demo's: 升级建筑, 征收, 科技 line 1, 竞技, 招兵, 接受好友, 悬赏任务.
  settings.checked = {"选择框2", "选择框6", "选择框8", "选择框5", "选择框35", "选择框16", "选择框4"};
  settings.combos["组合框2"] = 1;
  settings.edits["编辑框11"] = "1";
  settings.radios = {{"单选框3", false}, {"单选框4", true},  {"单选框13", false},
                     {"单选框14", true}, {"单选框7", false}, {"单选框8", true},
                     {"单选框5", false}, {"单选框6", true}};
  Watched run;
  if (scenario.empty() || !run.Start(options.win7, scenario, settings, 0)) {
    std::fprintf(stderr, "memory_bench: the assistant did not come up on the city\n");
    return false;
  }
  const double idle = run.Idle(kIdleS);
  const double idleCommitted = run.CommittedMB();
  const int64_t idleThreads = run.Threads();
  run.PressStart();
  double handOver = -1;
  const std::vector<Sample> samples =
      run.SampleUntil(options.citySeconds + 0.5, options.intervalS, [&] {
        if (handOver < 0 && run.HasLine("]悬赏任务中")) handOver = run.SinceStart();
        return !run.Running();
      });
  const double endCommitted = run.CommittedMB();
  const int64_t endThreads = run.Threads();

  char text[200];
  std::snprintf(text, sizeof text, "memory_bench: %s console, city lap (RssAnon of the assistant's process)",
                console);
  Print(text);
  Print(Line("idle, console built and game found", idle, idle));
  Print(SampleLine("city lap, 1 minute", At(samples, 60), idle));
  const Sample* twoMinutes = At(samples, options.citySeconds);
  Print(SampleLine(options.citySeconds == 120 ? "city lap, 2 minutes" : "city lap, end", twoMinutes,
                   idle));
  Print(SampleLine("city lap, peak", Peak(samples), idle));
  std::snprintf(text, sizeof text,
                "  committed private memory: idle %.1f MB, end %.1f MB; threads: idle %lld, end "
                "%lld; hand-over to the bounty task %.0f s after the start button",
                idleCommitted, endCommitted, (long long)idleThreads, (long long)endThreads, handOver);
  Print(text);
  if (!twoMinutes) return false;
  const bool met =
      twoMinutes->rssAnonMB <= kGoalMB && twoMinutes->rssAnonMB - idle <= kGoalOverIdleMB;
  std::snprintf(text, sizeof text,
                "  goal (at most %.0f MB, at most %.0f MB over idle, at the end of the lap): %s",
                kGoalMB, kGoalOverIdleMB, met ? "met" : "NOT met");
  Print(text);
  return true;
}

bool FieldHunt(const Options& options, const char* console) {
  const std::string scenario =
      lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/field.scn"));
  lumo_test::AssistantOptions settings;
  // 升级建筑, 野外金矿, 野外挂战魂; 回城时间 15分钟.
  settings.checked = {"选择框2", "选择框20", "选择框3"};
  settings.combos["组合框7"] = 0;
  // The hunt's battle ends some 70 s after the start button; its return
  // comes at the quarter hour, after the samples.
  const unsigned quarterHour = std::min(899u, 150 + options.huntSeconds);
  Watched run;
  if (scenario.empty() || !run.Start(options.win7, scenario, settings, quarterHour)) {
    std::fprintf(stderr, "memory_bench: the assistant did not come up on the field\n");
    return false;
  }
  const double idle = run.Idle(kIdleS);
  run.PressStart();
  const std::vector<Sample> before = run.SampleUntil(
      120, options.intervalS, [&] { return run.HasLine("]攻击怪物*1") || !run.Running(); });
  const double sweepFrom = run.SinceStart();
  std::vector<Sample> sweep =
      run.SampleUntil(sweepFrom + options.huntSeconds, options.intervalS,
                      [&] { return run.HasLine("回去做其他任务") || !run.Running(); });
  const double committed = run.CommittedMB();
  const int64_t threads = run.Threads();

  char text[200];
  std::snprintf(text, sizeof text, "memory_bench: %s console, field hunt (RssAnon of the assistant's process)",
                console);
  Print(text);
  Print(Line("idle, console built and game found", idle, idle));
  Print(SampleLine("gold mine and the hunt's approach, peak", Peak(before), idle));
  if (sweep.empty()) {
    Print("  the hunt did not reach its sweep");
    return false;
  }
  std::snprintf(text, sizeof text, "hunt's sweep, %.0f s in", sweep.back().seconds - sweepFrom);
  Print(SampleLine(text, &sweep.back(), idle));
  Print(SampleLine("hunt's sweep, peak", Peak(sweep), idle));
  std::snprintf(text, sizeof text,
                "  committed private memory at the end %.1f MB; threads %lld; the sweep began %.0f "
                "s after the start button",
                committed, (long long)threads, sweepFrom);
  Print(text);
  return true;
}

}  // namespace

int main() {
  Options options;
  if (!ParseOptions(options)) {
    std::fprintf(stderr,
                 "usage: memory_bench [--console xp|win7] [--city S] [--hunt S] [--interval S]\n");
    return 2;
  }
  if (!lumo_soak::UnderWine()) {
    std::fprintf(stderr, "memory_bench: reads the Linux side of a Wine process; run it under Wine\n");
    return 2;
  }
  const char* console = options.win7 ? "WIN7+" : "XP";
  lumo_test::ReportedWindowsVersion version(options.win7 ? L"win7" : lumo_test::kXpVersion);
  if (!version.ok()) {
    std::fprintf(stderr, "memory_bench: cannot choose the console\n");
    return 2;
  }
  bool ok = CityLap(options, console);
  if (options.huntSeconds > 0) ok = FieldHunt(options, console) && ok;
  return ok ? 0 : 1;
}
