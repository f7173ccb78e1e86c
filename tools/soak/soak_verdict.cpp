#include "tools/soak/soak_verdict.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace lumo_soak {

namespace {

constexpr int64_t kMB = int64_t(1) << 20;
constexpr int64_t kKbAsMB = 1024;

// Threads of one kind started every `periodMs` that live up to `longestMs`:
// those started within the last `longestMs`, and one more at the boundary.
int64_t Overlapping(unsigned periodMs, unsigned longestMs) {
  if (periodMs == 0) return 1;
  return int64_t((longestMs + periodMs - 1) / periodMs) + 1;
}

std::string AtTime(const Sample& sample) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f s", sample.seconds);
  return text;
}

}  // namespace

const std::vector<FigureRule>& FigureRules() {
  // The Windows counters are judged wherever the system gives them. Under
  // Wine it gives none of them; there the system handle table stands for
  // the handle count, the windows of the process for the USER objects, and
  // the committed private memory (the regions VirtualQueryEx reports
  // committed and private: heap, stacks, pixel buffers) for the private
  // bytes. Their memory moves in steps of a game-window buffer (a capture's
  // pixels, a pooled pixel buffer), so a level can land a step higher with
  // no leak at all.
  //
  // RssAnon is the Wine process's anonymous memory in use on both sides:
  // also Wine's graphics code beneath the assistant, where the captures'
  // bitmaps live, and the C library there keeps freed blocks of that size
  // for the next, per thread arena; so it moves by several buffers as
  // threads come and go. It is judged for what a leaking capture costs (a
  // buffer per capture, dozens a minute), with room for four such blocks.
  // VmData is shown only: it counts the C library's arenas there as they
  // are committed, and they never shrink, and Wine commits each thread's
  // whole stack; it follows address space taken more than memory used.
  //
  // The open descriptors follow which threads live, not only how many: Wine
  // opens a thread's own display connection the first time it touches a
  // window and closes it when the thread ends, and a pool worker keeps its
  // connection between steps. So at the same thread count the level is one
  // higher or lower with the steps the workers last ran (seen: 42, 41, 42
  // at six threads); a leaking step or capture passes that room in a minute.
  static const std::vector<FigureRule> rules = {
      {"GDI objects", &Figures::gdiObjects, Rule::kNoGrowth, 1, 0},
      {"USER objects", &Figures::userObjects, Rule::kNoGrowth, 1, 0},
      {"handles", &Figures::handles, Rule::kNoGrowth, 1, 0},
      {"private MB", &Figures::privateBytes, Rule::kGrowthPercent, kMB, 1},
      {"threads", &Figures::threads, Rule::kAtMost, 1, 0},
      {"system handles", &Figures::systemHandles, Rule::kNoGrowth, 1, 0},
      {"windows", &Figures::windows, Rule::kNoGrowth, 1, 0},
      {"committed MB", &Figures::committedBytes, Rule::kGrowthPercent, kMB, 1},
      {"RssAnon MB", &Figures::rssAnonKb, Rule::kGrowthPercent, kKbAsMB, 4},
      {"VmData MB", &Figures::vmDataKb, Rule::kReport, kKbAsMB, 0},
      {"open fds", &Figures::fds, Rule::kNoGrowth, 1, 0, 1},
  };
  return rules;
}

std::vector<size_t> UsualThreadSamples(const std::vector<Sample>& samples, size_t from,
                                       int64_t* threads) {
  std::map<int64_t, size_t> seen;
  for (size_t i = from; i < samples.size(); ++i) {
    const Figures& figures = samples[i].figures;
    if (figures.threadsSteady && figures.threads != kNotAvailable) ++seen[figures.threads];
  }
  int64_t usual = kNotAvailable;
  size_t most = 0;
  for (const auto& [count, times] : seen) {
    if (times > most) {
      usual = count;
      most = times;
    }
  }
  if (threads) *threads = usual;
  std::vector<size_t> indexes;
  for (size_t i = from; i < samples.size() && usual != kNotAvailable; ++i) {
    const Figures& figures = samples[i].figures;
    if (figures.threadsSteady && figures.threads == usual) indexes.push_back(i);
  }
  return indexes;
}

namespace {

enum class Pick { kLowest, kLowerMedian, kUpperMedian };

// A figure's level over the samples at `indexes`, as `pick` says;
// kNotAvailable if any has no reading.
int64_t LevelAt(const std::vector<Sample>& samples, const std::vector<size_t>& indexes,
                int64_t Figures::*field, Pick pick) {
  std::vector<int64_t> values;
  for (size_t i : indexes) {
    const int64_t value = samples[i].figures.*field;
    if (value == kNotAvailable) return kNotAvailable;
    values.push_back(value);
  }
  if (values.empty()) return kNotAvailable;
  std::sort(values.begin(), values.end());
  switch (pick) {
    case Pick::kLowest: return values.front();
    case Pick::kLowerMedian: return values[(values.size() - 1) / 2];
    case Pick::kUpperMedian: return values[values.size() / 2];
  }
  return kNotAvailable;
}

// The indexes [from, from + count).
std::vector<size_t> Span(size_t from, size_t count) {
  std::vector<size_t> indexes;
  for (size_t i = from; i < from + count; ++i) indexes.push_back(i);
  return indexes;
}

}  // namespace

Summary Summarise(const Figures& start, const std::vector<Sample>& samples, size_t firstAfterLap,
                  const Limits& limits) {
  Summary summary;
  const size_t fewest = std::max<size_t>(limits.window, 1);
  const size_t after = firstAfterLap <= samples.size() ? samples.size() - firstAfterLap : 0;
  const bool judgeable = after >= 2 * fewest;
  summary.window = judgeable ? std::max(fewest, after / 4) : 0;
  const size_t lastWindow = samples.size() - summary.window;

  // The counts' windows: the first and last quarter of the samples taken
  // with the usual number of threads, each at least the fewest where there
  // are enough of them for two, and never fewer than half the fewest.
  const std::vector<size_t> usual =
      judgeable ? UsualThreadSamples(samples, firstAfterLap, &summary.usualThreads)
                : std::vector<size_t>();
  const size_t fewestCounts = std::max<size_t>(fewest / 2, 1);
  const bool countsJudgeable = usual.size() >= 2 * fewestCounts;
  summary.countWindow =
      countsJudgeable ? std::max(usual.size() / 4, std::min(fewest, usual.size() / 2)) : 0;
  const std::vector<size_t> firstCounts(usual.begin(),
                                        usual.begin() + long(summary.countWindow));
  const std::vector<size_t> lastCounts(usual.end() - long(summary.countWindow), usual.end());

  for (const FigureRule& rule : FigureRules()) {
    SummaryRow row;
    row.name = rule.name;
    row.unit = rule.unit;
    row.start = start.*rule.field;
    const bool count = rule.rule == Rule::kNoGrowth;
    if (count && countsJudgeable) {
      row.afterFirstLap = LevelAt(samples, firstCounts, rule.field, Pick::kUpperMedian);
      row.end = LevelAt(samples, lastCounts, rule.field, Pick::kLowerMedian);
    } else if (judgeable && !count) {
      // Judged memory is read like the counts where they can be compared: a
      // thread that lives through the last window (a step outlasting its
      // period, a worker waiting for the next) holds its stack and Wine's
      // per-thread state, a step of some 3 MB.
      const bool memory = rule.rule == Rule::kGrowthPercent;
      const bool atUsualThreads = memory && countsJudgeable;
      const std::vector<size_t> first =
          atUsualThreads ? firstCounts : Span(firstAfterLap, summary.window);
      const std::vector<size_t> last = atUsualThreads ? lastCounts : Span(lastWindow, summary.window);
      row.afterFirstLap = LevelAt(samples, first, rule.field, Pick::kLowerMedian);
      // Memory in flight (a capture's buffer) lifts readings; a leak lifts
      // every reading after it, so the end is the window's lowest reading.
      row.end = LevelAt(samples, last, rule.field, memory ? Pick::kLowest : Pick::kLowerMedian);
    }
    row.peak = LevelsOver(samples, 0, samples.size(), rule.field).peak;
    const bool available = row.afterFirstLap != kNotAvailable && row.end != kNotAvailable;
    if (rule.rule == Rule::kReport) {
      row.verdict = "report only";
    } else if (!judgeable) {
      row.verdict = "not judged: too few samples after the first lap";
      row.failed = true;
    } else if (count && !countsJudgeable) {
      row.verdict = "not judged: " + std::to_string(usual.size()) +
                    " samples with the usual number of threads";
      row.failed = true;
    } else if (!available) {
      row.verdict = "not available";
    } else if (rule.rule == Rule::kNoGrowth) {
      const int64_t room = rule.perThread * std::max<int64_t>(summary.usualThreads, 0);
      row.failed = row.end > row.afterFirstLap + room;
      row.verdict = row.failed ? "GREW after the first lap" : "ok";
      if (room > 0) row.verdict += " (room " + std::to_string(room) + ")";
    } else if (rule.rule == Rule::kGrowthPercent) {
      const double share = double(row.afterFirstLap) * limits.memoryTolerancePercent / 100;
      const double step = rule.buffers * limits.bufferMB * double(rule.unit);
      const double allowed = std::max(share, step);
      row.failed = double(row.end - row.afterFirstLap) > allowed;
      char text[128];
      std::snprintf(text, sizeof text, "%s (%+.1f %%; tolerance %.1f MB)",
                    row.failed ? "GREW after the first lap" : "ok",
                    100.0 * double(row.end - row.afterFirstLap) / double(row.afterFirstLap),
                    allowed / double(rule.unit));
      row.verdict = text;
    } else {
      row.verdict = "ok (bound " + std::to_string(limits.threadBound) + ")";
      for (size_t i = firstAfterLap; i + fewest <= samples.size(); ++i) {
        const int64_t level = LevelAt(samples, Span(i, fewest), rule.field, Pick::kLowerMedian);
        if (level != kNotAvailable && level > limits.threadBound) {
          row.failed = true;
          row.verdict = "ABOVE its bound " + std::to_string(limits.threadBound) + ": " +
                        std::to_string(level) + " from " + AtTime(samples[i]) + " on";
          break;
        }
      }
    }
    summary.failed = summary.failed || row.failed;
    summary.rows.push_back(row);
  }
  return summary;
}

Levels LevelsOver(const std::vector<Sample>& samples, size_t from, size_t to,
                  int64_t Figures::*field) {
  Levels levels;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) {
    const int64_t value = samples[i].figures.*field;
    if (value == kNotAvailable) continue;
    levels.last = value;
    levels.peak = std::max(levels.peak, value);
  }
  return levels;
}

int64_t RunningThreadAllowance(unsigned shortestTaskPeriodMs, unsigned sideTimerMs,
                               unsigned scheduleTimerMs, unsigned returnTimerMs,
                               unsigned longestWorkMs) {
  const int64_t dispatchers = 2;
  const int64_t steps = Overlapping(shortestTaskPeriodMs, longestWorkMs);
  // Each side tick starts a thread that starts the stage's routine in another.
  const int64_t side = 2 * Overlapping(sideTimerMs, longestWorkMs);
  const int64_t schedule = Overlapping(scheduleTimerMs, longestWorkMs);
  const int64_t returnCheck = Overlapping(returnTimerMs, longestWorkMs);
  return dispatchers + steps + side + schedule + returnCheck;
}

std::string Shown(int64_t value, int64_t unit) {
  if (value == kNotAvailable) return "n/a";
  if (unit <= 1) return std::to_string(value);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(value) / double(unit));
  return text;
}

}  // namespace lumo_soak
