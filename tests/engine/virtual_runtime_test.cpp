#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/virtual_runtime.h"

namespace lumo {
namespace {

struct Trace {
  VirtualRuntime& rt;
  std::vector<std::string> events;
  void Add(const std::string& what) { events.push_back(std::to_string(rt.NowMs()) + " " + what); }
};

TEST(VirtualRuntime, RunsSleepersInTimeOrderAndSameTimeWorkInStartOrder) {
  VirtualRuntime rt;
  Trace trace{rt, {}};
  rt.StartThread([&] {
    rt.Sleep(300);
    trace.Add("a woke");
  });
  rt.StartThread([&] {
    trace.Add("b began");
    rt.Sleep(100);
    trace.Add("b woke");
    rt.StartThread([&] { trace.Add("d began"); });
    rt.Sleep(200);
    trace.Add("b woke again");
  });
  rt.StartThread([&] { trace.Add("c began"); });
  rt.RunFor(299);
  EXPECT_EQ(rt.NowMs(), 299);
  EXPECT_EQ(rt.LiveThreads(), 2);
  rt.RunFor(1);  // work due exactly at the end of the span runs
  EXPECT_EQ(trace.events, (std::vector<std::string>{"0 b began", "0 c began", "100 b woke",
                                                    "100 d began", "300 a woke",
                                                    "300 b woke again"}));
  EXPECT_EQ(rt.LiveThreads(), 0);
  EXPECT_EQ(rt.PeakLiveThreads(), 3);
  EXPECT_EQ(rt.ThreadsStarted(), 4);
  // Two sleepers at once needed two real threads besides the one scheduling.
  EXPECT_LE(rt.RealThreads(), 3);
}

TEST(VirtualRuntime, LocalTimeFollowsTheVirtualClockAcrossTheYearsEnd) {
  VirtualRuntime rt(LocalTime{2026, 12, 31, 23, 59, 30});
  rt.RunFor(45'000);
  LocalTime t = rt.LocalNow();
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::vector<int>{2027, 1, 1, 0, 0, 15}));
  VirtualRuntime leap(LocalTime{2028, 2, 28, 12, 0, 0});
  leap.RunFor(24 * 3600 * 1000LL);
  EXPECT_EQ(leap.LocalNow().month, 2);
  EXPECT_EQ(leap.LocalNow().day, 29);
}

TEST(VirtualRuntime, DestroyingItUnwindsEverySleeperWithoutRunningItFurther) {
  int unwound = 0;
  int ranOn = 0;
  struct Guard {
    int& count;
    ~Guard() { ++count; }
  };
  {
    VirtualRuntime rt;
    for (int i = 0; i < 3; ++i) {
      rt.StartThread([&] {
        Guard guard{unwound};
        for (;;) {
          rt.Sleep(1000);
          ++ranOn;
        }
      });
    }
    rt.RunFor(2500);
    EXPECT_EQ(ranOn, 6);
  }
  EXPECT_EQ(unwound, 3);
  EXPECT_EQ(ranOn, 6);
}

}  // namespace
}  // namespace lumo
