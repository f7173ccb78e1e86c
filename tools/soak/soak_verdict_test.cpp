// The soak's rules on made-up runs: a figure is read as its level over a
// window, so work in flight at a sample is not a leak while a risen level is.
#include "tools/soak/soak_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumo_soak::Figures;
using lumo_soak::kNotAvailable;
using lumo_soak::Sample;
using lumo_soak::SummaryRow;

// Windows' counters unavailable, as under Wine; the others steady.
Figures Steady() {
  Figures f;
  f.threads = 20;
  f.systemHandles = 300;
  f.windows = 40;
  f.rssAnonKb = 100 * 1024;
  f.vmDataKb = 400 * 1024;
  f.fds = 60;
  return f;
}

std::vector<Sample> SteadyRun(size_t count) {
  std::vector<Sample> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i].seconds = 5.0 * double(i + 1);
    samples[i].figures = Steady();
  }
  return samples;
}

const SummaryRow& Row(const lumo_soak::Summary& summary, const std::string& name) {
  for (const SummaryRow& row : summary.rows)
    if (row.name == name) return row;
  static const SummaryRow none;
  ADD_FAILURE() << "no row " << name;
  return none;
}

lumo_soak::Limits TestLimits() {
  lumo_soak::Limits limits;
  limits.window = 3;
  limits.memoryTolerancePercent = 5;
  limits.threadBound = 30;
  return limits;
}

TEST(SoakVerdict, WorkInFlightIsNoGrowthButARisenLevelIs) {
  std::vector<Sample> samples = SteadyRun(12);
  // Single readings off the level: a capture's handles, a gap between steps,
  // a capture's buffer.
  samples[1].figures.systemHandles = 299;
  samples[10].figures.systemHandles = 320;
  samples[11].figures.rssAnonKb = 130 * 1024;
  lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 0, TestLimits());
  EXPECT_FALSE(summary.failed);
  for (const SummaryRow& row : summary.rows)
    EXPECT_FALSE(row.failed) << row.name << ": " << row.verdict;
  EXPECT_EQ(Row(summary, "system handles").afterFirstLap, 300);
  EXPECT_EQ(Row(summary, "system handles").end, 300);

  // One handle more, held by most of the last window.
  samples[9].figures.systemHandles = 301;
  samples[11].figures.systemHandles = 301;
  summary = lumo_soak::Summarise(Steady(), samples, 0, TestLimits());
  EXPECT_TRUE(summary.failed);
  EXPECT_TRUE(Row(summary, "system handles").failed);
  EXPECT_EQ(Row(summary, "system handles").end, 301);
  EXPECT_FALSE(Row(summary, "windows").failed);
}

TEST(SoakVerdict, ALongRunComparesItsFirstAndLastQuarters) {
  // 40 samples after the first lap: windows of 10. A level that rose in the
  // second quarter and stayed is growth, though the last samples are steady.
  std::vector<Sample> samples = SteadyRun(42);
  for (size_t i = 17; i < 42; ++i) samples[i].figures.windows = 41;
  const lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 2, TestLimits());
  EXPECT_EQ(summary.window, 10u);
  EXPECT_EQ(Row(summary, "windows").afterFirstLap, 40);
  EXPECT_EQ(Row(summary, "windows").end, 41);
  EXPECT_TRUE(Row(summary, "windows").failed);
}

TEST(SoakVerdict, CountsAreComparedAtTheUsualNumberOfThreads) {
  // 24 samples after the first lap. A task whose steps outlast its period
  // keeps one more thread alive, with its queue handle and pipes, through
  // the whole last quarter: not growth.
  std::vector<Sample> samples = SteadyRun(26);
  for (size_t i = 20; i < 26; ++i) {
    samples[i].figures.threads = 21;
    samples[i].figures.systemHandles = 301;
    samples[i].figures.fds = 62;
  }
  lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 2, TestLimits());
  EXPECT_FALSE(summary.failed);
  EXPECT_EQ(summary.usualThreads, 20);
  EXPECT_EQ(Row(summary, "system handles").end, 300);
  EXPECT_EQ(Row(summary, "open fds").end, 60);

  // A reading during which a thread came or went is not compared either.
  for (size_t i = 14; i < 20; ++i) {
    samples[i].figures.threadsSteady = false;
    samples[i].figures.systemHandles = 305;
  }
  EXPECT_FALSE(lumo_soak::Summarise(Steady(), samples, 2, TestLimits()).failed);

  // A handle leaked before the busy stretch shows at the usual count: growth.
  for (size_t i = 10; i < 20; ++i) samples[i].figures.systemHandles = 301;
  for (size_t i = 20; i < 26; ++i) samples[i].figures.systemHandles = 302;
  summary = lumo_soak::Summarise(Steady(), samples, 2, TestLimits());
  EXPECT_TRUE(Row(summary, "system handles").failed);
  EXPECT_EQ(Row(summary, "system handles").end, 301);
  EXPECT_FALSE(Row(summary, "open fds").failed);
}

TEST(SoakVerdict, ACountFallingOrRisingAtAFewReadingsIsNoGrowth) {
  // 18 samples after the first lap, windows of 6 (the fewest). Hand-overs
  // lower half the readings of the first window (seen under Wine:
  // 38, 39, 38, 39, 38, 39 system handles right after the lap, 39 later),
  // captures in flight lift three of the last; a count lifted at most
  // readings has grown.
  std::vector<Sample> samples = SteadyRun(20);
  lumo_soak::Limits limits = TestLimits();
  limits.window = 6;
  for (size_t i : {2, 4, 6}) samples[i].figures.systemHandles = 299;
  for (size_t i : {14, 16, 18}) samples[i].figures.systemHandles = 304;
  lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 2, limits);
  EXPECT_EQ(summary.countWindow, 6u);
  EXPECT_FALSE(Row(summary, "system handles").failed) << Row(summary, "system handles").verdict;

  for (size_t i : {15, 17}) samples[i].figures.systemHandles = 301;
  const SummaryRow handles =
      Row(lumo_soak::Summarise(Steady(), samples, 2, limits), "system handles");
  EXPECT_TRUE(handles.failed);
  EXPECT_EQ(handles.afterFirstLap, 300);
  EXPECT_EQ(handles.end, 301);
}

TEST(SoakVerdict, DescriptorsHaveRoomForOneAThreadAtTheUsualCount) {
  // Under Wine a thread holds a display connection once it has touched a
  // window, so at the same thread count the descriptors move with the work
  // the workers last did (seen: 41 and 42 at six threads): one more for each
  // of the 20 usual threads is room, a descriptor a step beyond it growth.
  std::vector<Sample> samples = SteadyRun(26);
  for (size_t i = 14; i < 26; ++i) samples[i].figures.fds = 80;
  lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 2, TestLimits());
  EXPECT_FALSE(Row(summary, "open fds").failed) << Row(summary, "open fds").verdict;
  EXPECT_EQ(Row(summary, "open fds").verdict, "ok (room 20)");

  for (size_t i = 14; i < 26; ++i) samples[i].figures.fds = 60 + int64_t(i);
  summary = lumo_soak::Summarise(Steady(), samples, 2, TestLimits());
  EXPECT_TRUE(Row(summary, "open fds").failed);
  EXPECT_EQ(Row(summary, "open fds").end, 82);
}

TEST(SoakVerdict, CountsSeldomAtTheUsualNumberOfThreadsAreNotJudged) {
  // Threads leaking one a sample: no count repeats often enough to compare.
  std::vector<Sample> samples = SteadyRun(14);
  for (size_t i = 2; i < 14; ++i) samples[i].figures.threads = int64_t(i) + 10;
  const lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 2, TestLimits());
  EXPECT_TRUE(summary.failed);
  EXPECT_TRUE(Row(summary, "system handles").failed);
  EXPECT_NE(Row(summary, "system handles").verdict.find("not judged"), std::string::npos);
  EXPECT_FALSE(Row(summary, "RssAnon MB").failed);
}

TEST(SoakVerdict, MemoryMayGrowWithinItsTolerance) {
  std::vector<Sample> samples = SteadyRun(12);
  for (size_t i = 6; i < 12; ++i) samples[i].figures.rssAnonKb = 104 * 1024;
  lumo_soak::Limits limits = TestLimits();
  EXPECT_FALSE(Row(lumo_soak::Summarise(Steady(), samples, 0, limits), "RssAnon MB").failed);

  for (size_t i = 6; i < 12; ++i) samples[i].figures.rssAnonKb = 106 * 1024;
  EXPECT_TRUE(Row(lumo_soak::Summarise(Steady(), samples, 0, limits), "RssAnon MB").failed);
  // RssAnon moves in whole buffers, several of them: allowed four.
  limits.bufferMB = 2;
  EXPECT_FALSE(Row(lumo_soak::Summarise(Steady(), samples, 0, limits), "RssAnon MB").failed);
  for (size_t i = 6; i < 12; ++i) samples[i].figures.rssAnonKb = 109 * 1024;
  EXPECT_TRUE(Row(lumo_soak::Summarise(Steady(), samples, 0, limits), "RssAnon MB").failed);

  // VmData follows the live threads' stacks: shown, never judged.
  for (size_t i = 6; i < 12; ++i) samples[i].figures.vmDataKb = 900 * 1024;
  EXPECT_FALSE(Row(lumo_soak::Summarise(Steady(), samples, 0, limits), "VmData MB").failed);
}

TEST(SoakVerdict, MemoryInFlightAtMostReadingsOfTheLastWindowIsNoGrowth) {
  // Committed memory under Wine moves in steps of about 3 MB as captures and
  // pooled buffers come and go; a step held at all but one reading of the
  // last window is work in flight, at every reading it has grown.
  std::vector<Sample> samples = SteadyRun(14);
  for (Sample& s : samples) s.figures.committedBytes = int64_t(22) << 20;
  for (size_t i = 8; i < 14; ++i) samples[i].figures.committedBytes = int64_t(25) << 20;
  samples[11].figures.committedBytes = int64_t(19) << 20;
  lumo_soak::Limits limits = TestLimits();
  limits.window = 6;
  limits.bufferMB = 2.3;
  EXPECT_FALSE(Row(lumo_soak::Summarise(Steady(), samples, 2, limits), "committed MB").failed);

  samples[11].figures.committedBytes = int64_t(25) << 20;
  EXPECT_TRUE(Row(lumo_soak::Summarise(Steady(), samples, 2, limits), "committed MB").failed);
}

TEST(SoakVerdict, MemoryIsComparedAtTheUsualNumberOfThreads) {
  // Seen under Wine on a loaded machine: a worker started while two steps
  // overlapped lives through the last window, and its stack lifts committed
  // memory by a step (28.7 -> 31.7 MB with threads 6 -> 7): not growth.
  std::vector<Sample> samples = SteadyRun(20);
  for (Sample& s : samples) s.figures.committedBytes = int64_t(28) << 20;
  for (size_t i = 14; i < 20; ++i) {
    samples[i].figures.threads = 21;
    samples[i].figures.committedBytes = int64_t(31) << 20;
  }
  lumo_soak::Limits limits = TestLimits();
  limits.window = 6;
  limits.bufferMB = 2.3;
  lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 2, limits);
  EXPECT_FALSE(Row(summary, "committed MB").failed) << Row(summary, "committed MB").verdict;
  EXPECT_EQ(Row(summary, "committed MB").end, int64_t(28) << 20);

  // A leak shows at the usual number of threads too.
  for (size_t i = 8; i < 14; ++i) samples[i].figures.committedBytes = int64_t(31) << 20;
  summary = lumo_soak::Summarise(Steady(), samples, 2, limits);
  EXPECT_TRUE(Row(summary, "committed MB").failed);
}

TEST(SoakVerdict, ThreadsHeldAboveTheBoundFailEvenWhenTheEndIsBackDown) {
  std::vector<Sample> samples = SteadyRun(15);
  samples[6].figures.threads = 31;  // one reading: steps overlapping
  EXPECT_FALSE(Row(lumo_soak::Summarise(Steady(), samples, 2, TestLimits()), "threads").failed);

  for (size_t i = 5; i < 8; ++i) samples[i].figures.threads = 31;
  const SummaryRow threads =
      Row(lumo_soak::Summarise(Steady(), samples, 2, TestLimits()), "threads");
  EXPECT_TRUE(threads.failed);
  EXPECT_NE(threads.verdict.find("from 25 s on"), std::string::npos) << threads.verdict;
}

TEST(SoakVerdict, MissingFiguresAreNotJudgedButTooShortARunFails) {
  std::vector<Sample> samples = SteadyRun(12);
  lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 2, TestLimits());
  EXPECT_EQ(Row(summary, "GDI objects").verdict, "not available");
  EXPECT_FALSE(summary.failed);

  // On Windows the counters are there and judged.
  for (Sample& s : samples) s.figures.gdiObjects = 50;
  for (size_t i = 9; i < 12; ++i) samples[i].figures.gdiObjects = 53;
  EXPECT_TRUE(Row(lumo_soak::Summarise(Steady(), samples, 2, TestLimits()), "GDI objects").failed);

  // Fewer than two windows after the first lap cannot tell growth.
  summary = lumo_soak::Summarise(Steady(), samples, 7, TestLimits());
  EXPECT_TRUE(summary.failed);
  EXPECT_TRUE(Row(summary, "system handles").failed);
  EXPECT_EQ(Row(summary, "threads").afterFirstLap, kNotAvailable);
}

// A lap's memory and the run's peaks: the last reading and the highest of
// the samples asked for, passing over samples without the figure (the
// committed memory left unread).
TEST(SoakVerdict, LapLevelsAndPeaksPassOverMissingReadings) {
  std::vector<Sample> samples = SteadyRun(12);
  const int64_t committed[] = {30, 34, 31, kNotAvailable, 32, 33, 40, 31, 31, 30, kNotAvailable, 29};
  for (size_t i = 0; i < samples.size(); ++i) samples[i].figures.committedBytes = committed[i];

  struct Case {
    size_t from, to;
    int64_t last, peak;
  };
  const Case cases[] = {
      {0, 3, 31, 34},                       // a lap
      {3, 6, 33, 33},                       // one starting with a missing reading
      {9, 11, 30, 30},                      // one ending with one
      {10, 11, kNotAvailable, kNotAvailable},  // none read at all
      {6, 40, 29, 40},                      // past the end: to the last sample
  };
  for (const Case& c : cases) {
    const lumo_soak::Levels levels =
        lumo_soak::LevelsOver(samples, c.from, c.to, &Figures::committedBytes);
    EXPECT_EQ(levels.last, c.last) << "samples " << c.from << " to " << c.to;
    EXPECT_EQ(levels.peak, c.peak) << "samples " << c.from << " to " << c.to;
  }

  // The summary's peak is the run's highest reading, the first lap's included.
  samples[2].figures.rssAnonKb = 140 * 1024;
  const lumo_soak::Summary summary = lumo_soak::Summarise(Steady(), samples, 4, TestLimits());
  EXPECT_EQ(Row(summary, "RssAnon MB").peak, 140 * 1024);
  EXPECT_EQ(Row(summary, "committed MB").peak, 40);
  EXPECT_EQ(Row(summary, "GDI objects").peak, kNotAvailable);
}

}  // namespace
