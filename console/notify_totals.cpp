#include "console/notify_totals.h"

namespace lumo {

namespace {
int32_t Seconds(const std::vector<Span>& spans) {
  int32_t total = 0;
  for (const Span& s : spans) total += s.second - s.first;
  return total;
}
}  // namespace

std::string DayTotalsText(const DaySummary& day) {
  std::string text;
  int giveUps = 0;
  for (const TaskDay& task : day.tasks) {
    giveUps += task.giveUps;
    if (task.laps == 0 && task.steps == 0 && task.giveUps == 0) continue;
    text += task.name + "：" + std::to_string(task.laps) + " 轮，" + std::to_string(task.steps) +
            " 步，放弃 " + std::to_string(task.giveUps) + " 次\n";
  }
  if (text.empty()) text = "今天还没有任务运行\n";
  text += "放弃合计 " + std::to_string(giveUps) + " 次，验证码 " + std::to_string(day.captchas.size()) +
          " 次，游戏窗口丢失 " + std::to_string(Seconds(day.windowLost) / 60) + " 分钟";
  return text;
}

}  // namespace lumo
