#include "engine/log_lines.h"

#include "engine/console_access.h"

#include <ctime>

namespace lumo {

LocalTime CurrentLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &now);
#else
  localtime_r(&now, &parts);
#endif
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  return t;
}

std::string ClockLine(const LocalTime& t, const std::string& message) {
  return "[" + std::to_string(t.hour) + ":" + std::to_string(t.minute) + message;
}

std::string DateTimeText(const LocalTime& t) {
  std::string text = std::to_string(t.year) + "年" + std::to_string(t.month) + "月" +
                     std::to_string(t.day) + "日";
  if (t.second != 0) {
    text += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分" +
            std::to_string(t.second) + "秒";
  } else if (t.minute != 0) {
    text += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分";
  } else if (t.hour != 0) {
    text += std::to_string(t.hour) + "时";
  }
  return text;
}

int EffectiveSelection(int requested, int lineCount) {
  if (lineCount <= 0) return -1;
  if (requested >= kSelectNewest) return lineCount - 1;
  return requested < lineCount ? requested : lineCount - 1;
}

}  // namespace lumo
