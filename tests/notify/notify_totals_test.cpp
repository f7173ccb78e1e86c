// The stop notice's totals: tasks that ran, give-ups, captchas, time lost.
#include <gtest/gtest.h>

#include "console/notify_totals.h"

namespace lumo {
namespace {

TEST(NotifyTotalsTest, ListsTasksThatRanAndTheDaysCounts) {
  DaySummary day;
  TaskDay tax;
  tax.name = "征收";
  tax.laps = 3;
  tax.steps = 120;
  tax.giveUps = 1;
  TaskDay idle;
  idle.name = "科技";
  day.tasks = {tax, idle};
  day.captchas = {{100, 200}, {300, 400}};
  day.windowLost = {{0, 600}, {1000, 1300}};
  EXPECT_EQ(DayTotalsText(day),
            "征收：3 轮，120 步，放弃 1 次\n放弃合计 1 次，验证码 2 次，游戏窗口丢失 15 分钟");
  EXPECT_EQ(DayTotalsText(DaySummary()),
            "今天还没有任务运行\n放弃合计 0 次，验证码 0 次，游戏窗口丢失 0 分钟");
}

}  // namespace
}  // namespace lumo
