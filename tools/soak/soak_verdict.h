// What a soak run's samples say: each figure at the start, after the first
// lap and at the end, and whether anything grew after the first lap or
// passed its bound. Portable, so that the rules are tested natively.
//
// A sample is taken while step threads and captures come and go, so a single
// reading says little: a figure is read as its level over a window of
// samples. After the first lap the samples are read as two windows: the
// first quarter of them and the last quarter (each at least Limits::window
// samples), so that a long run compares whole laps and a short one its first
// and last half minute.
//
// Counts are compared like with like. A step's thread holds handles and
// descriptors of its own while it lives (under Wine its message queue, its
// request pipes), and when a task's steps outlast its period one is alive at
// every sample for as long as that task runs: which task the last window
// fell on would decide the verdict. So a count is read only at the samples
// taken with the run's usual number of threads (the most common count after
// the first lap, the same before and after the other counts were read). Of
// those, the first quarter gives the level after the first lap and the last
// quarter the end, each their median (the upper one of the first, the lower
// one of the last): a capture in flight lifts and a hand-over lowers a
// minority of readings on either side, a leak lifts every reading after it.
// Memory is read at the same samples (the lower median of the first window,
// the lowest reading of the last; over every sample of the windows where
// the counts cannot be compared): a thread brings its stack with it, and
// memory moves with work in flight by whole buffers (a capture's pixels, a
// pooled buffer, some 3 MB a step under Wine), which its rule allows for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo_soak {

constexpr int64_t kNotAvailable = -1;

// One reading of the assistant's process. kNotAvailable where the system
// gives no figure (Wine answers 0 for GetGuiResources, GetProcessHandleCount
// and PrivateUsage; a Linux figure is unknown on Windows).
struct Figures {
  // Windows' own counters.
  int64_t gdiObjects = kNotAvailable;
  int64_t userObjects = kNotAvailable;
  int64_t handles = kNotAvailable;
  int64_t privateBytes = kNotAvailable;
  // What Wine gives as well.
  int64_t committedBytes = kNotAvailable;  // committed private memory (VirtualQueryEx)
  int64_t threads = kNotAvailable;        // Toolhelp's threads of the process
  int64_t systemHandles = kNotAvailable;  // its entries in the system handle table
  int64_t windows = kNotAvailable;        // windows of its threads
  // The Wine process's Linux side.
  int64_t rssAnonKb = kNotAvailable;
  int64_t vmDataKb = kNotAvailable;
  int64_t fds = kNotAvailable;
  // The thread count read again after the other counts was the same.
  bool threadsSteady = true;
};

struct Sample {
  double seconds = 0;  // since the start button
  int laps = 0;        // laps completed by then
  Figures figures;
};

enum class Rule {
  kReport,        // shown, not judged
  kNoGrowth,      // the end level must not exceed the level after the first lap (by more
                  // than FigureRule::perThread a usual thread), both read at the usual
                  // thread count
  kGrowthPercent, // ... by more than Limits::memoryTolerancePercent, or
                  // FigureRule::buffers game-window buffers if that is more
  kAtMost,        // no level after the first lap above Limits::threadBound
};

struct FigureRule {
  const char* name;
  int64_t Figures::*field;
  Rule rule;
  int64_t unit;  // shown divided by this (1024 for kB as MB, 1 << 20 for bytes as MB)
  // For kGrowthPercent: the least growth allowed, in buffers of the game
  // window's size (Limits::bufferMB), the steps in which this memory moves.
  double buffers = 0;
  // For kNoGrowth: the room allowed for each of the usual number of threads,
  // for a count that some threads carry and others do not.
  int64_t perThread = 0;
};

// The figures in the order of the table, each with its rule.
const std::vector<FigureRule>& FigureRules();

struct Limits {
  size_t window = 6;  // the fewest samples of a window
  // Memory may grow by this share of its level after the first lap, or by
  // its rule's buffers of bufferMB each if that is more.
  double memoryTolerancePercent = 5;
  double bufferMB = 0;
  int64_t threadBound = 0;
};

struct SummaryRow {
  std::string name;
  int64_t start = kNotAvailable;
  int64_t afterFirstLap = kNotAvailable;  // level of the first window after the first lap
  int64_t end = kNotAvailable;            // level of the last window
  int64_t peak = kNotAvailable;           // the highest reading of the run
  int64_t unit = 1;
  std::string verdict;                    // "ok", "not available", "report only" or the fault
  bool failed = false;
};

// The indexes of the samples from `from` on taken with the usual number of
// threads: the most common count among the steady samples from `from` on
// (the fewer threads on a tie), and that count through `threads`.
std::vector<size_t> UsualThreadSamples(const std::vector<Sample>& samples, size_t from,
                                       int64_t* threads);

// The summary of a run. `start` is the reading taken before the start
// button; `samples` are those taken while running; `firstAfterLap` is the
// index of the first sample taken after the first lap ended. Needs at least
// two windows of Limits::window samples after the first lap; with fewer,
// every judged row fails as not judged.
struct Summary {
  std::vector<SummaryRow> rows;
  size_t window = 0;  // samples per window
  // The counts' windows: samples per window, and the usual thread count at
  // which they were taken.
  size_t countWindow = 0;
  int64_t usualThreads = kNotAvailable;
  bool failed = false;
};
Summary Summarise(const Figures& start, const std::vector<Sample>& samples, size_t firstAfterLap,
                  const Limits& limits);

// A figure over samples [from, to): its last reading and its highest, each
// kNotAvailable when no sample there has the figure.
struct Levels {
  int64_t last = kNotAvailable;
  int64_t peak = kNotAvailable;
};
Levels LevelsOver(const std::vector<Sample>& samples, size_t from, size_t to,
                  int64_t Figures::*field);

// Threads a running chain may hold beside those the process had before the
// start button: the active dispatcher and the one a hand-over starts; the
// step routines that overlap when a step outlasts its task's period; and,
// per console timer, its handler threads that overlap likewise. Periods in
// milliseconds; `longestWorkMs` is the longest a step or timer handler takes.
int64_t RunningThreadAllowance(unsigned shortestTaskPeriodMs, unsigned sideTimerMs,
                               unsigned scheduleTimerMs, unsigned returnTimerMs,
                               unsigned longestWorkMs);

// "12.3" for a figure in its unit, "n/a" when not available.
std::string Shown(int64_t value, int64_t unit);

}  // namespace lumo_soak
