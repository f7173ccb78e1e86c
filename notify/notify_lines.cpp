#include "notify/notify_lines.h"

namespace lumo {

const char* const kSecretUnreadable = "授权码无法解密，请重新填写";

std::string SentLine(NotifyEvent event) { return std::string("]通知已发送：") + EventName(event); }
std::string FailedLine(const std::string& reason) { return "]通知发送失败：" + reason; }
std::string SettingsInvalidLine(const std::string& problem) { return "]通知设置无效：" + problem; }
std::string DroppedLine(size_t count) {
  return "]通知队列已满，丢弃最早的 " + std::to_string(count) + " 条";
}

std::string NoticeTitle(NotifyEvent event) {
  switch (event) {
    case NotifyEvent::kCaptcha: return "Lumo 助手：出现验证码，请尽快处理";
    case NotifyEvent::kGiveUp: return "Lumo 助手：任务连续放弃";
    case NotifyEvent::kGameWindow: return "Lumo 助手：游戏窗口丢失";
    case NotifyEvent::kStop: return "Lumo 助手：已停止";
    case NotifyEvent::kDailyReport: return "Lumo 助手：日报";
    case NotifyEvent::kTest: return "Lumo 助手：测试通知";
  }
  return "Lumo 助手";
}

std::string CaptchaContent(const std::string& when) {
  return when + " 游戏出现验证码，助手在等待你输入。";
}

std::string GiveUpContent(const std::string& kind, int inARow, const std::string& snapshot) {
  std::string text = "任务连续放弃 " + std::to_string(inARow) + " 次：" + kind;
  if (!snapshot.empty()) text += "\n截图：" + snapshot;
  return text;
}

std::string GameWindowContent(const LocalTime& lost) {
  return DateTimeText(lost) + " 游戏窗口丢失，10 分钟内没有找回。";
}

std::string StopContent(const LocalTime& stopped, const std::string& totals) {
  return DateTimeText(stopped) + " 助手已停止。\n今日统计：\n" + totals;
}

std::string DailyContent(const LocalTime& day, const std::string& totals) {
  return DateTimeText(day) + " 今日统计：\n" + totals;
}

std::string TestContent(const LocalTime& now) {
  return DateTimeText(now) + " 这是一条测试通知：通知设置可用。";
}

}  // namespace lumo
