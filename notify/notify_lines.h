// The texts of the notifications and of their log lines, in one place.
#pragma once

#include <cstddef>
#include <string>

#include "engine/log_lines.h"
#include "notify/notify_settings.h"

namespace lumo {

// Log lines (clock lines, so each begins with "]").
std::string SentLine(NotifyEvent event);              // "]通知已发送：验证码"
std::string FailedLine(const std::string& reason);    // "]通知发送失败：<原因>"
std::string SettingsInvalidLine(const std::string& problem);  // "]通知设置无效：<问题>"
std::string DroppedLine(size_t count);                // "]通知队列已满，丢弃最早的 N 条"
extern const char* const kSecretUnreadable;  // "授权码无法解密，请重新填写"

// A notice's title and content for each event.
std::string NoticeTitle(NotifyEvent event);
std::string CaptchaContent(const std::string& when);  // when: DateTimeText of the captcha
std::string GiveUpContent(const std::string& kind, int inARow, const std::string& snapshot);
std::string GameWindowContent(const LocalTime& lost);
// The day's totals as lines "name: value", joined by the caller.
std::string StopContent(const LocalTime& stopped, const std::string& totals);
std::string DailyContent(const LocalTime& day, const std::string& totals);
std::string TestContent(const LocalTime& now);

}  // namespace lumo
