#include "notify/notify_settings.h"

#include <cstdlib>

namespace lumo {

const char* const kMailSection = "邮件";
const char* const kWebSection = "网址";
const char* const kEventSection = "事件";
const char* const kSecretKey = "授权码";
const char* const kProtectedPrefix = "dpapi:";

const char* EventName(NotifyEvent event) {
  switch (event) {
    case NotifyEvent::kCaptcha: return "验证码";
    case NotifyEvent::kGiveUp: return "放弃";
    case NotifyEvent::kGameWindow: return "游戏窗口";
    case NotifyEvent::kStop: return "停止";
    case NotifyEvent::kDailyReport: return "日报";
    case NotifyEvent::kTest: return "测试";
  }
  return "";
}

bool EventSettings::Sends(NotifyEvent event) const {
  switch (event) {
    case NotifyEvent::kCaptcha: return captcha;
    case NotifyEvent::kGiveUp: return giveUp;
    case NotifyEvent::kGameWindow: return gameWindow;
    case NotifyEvent::kStop: return stop;
    case NotifyEvent::kDailyReport: return dailyReport;
    case NotifyEvent::kTest: return true;
  }
  return false;
}

namespace {

std::string Trim(const std::string& s) {
  const char* space = " \t\r\n";
  const auto first = s.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// "1", "是", "开" and an empty value switch an event on; "0", "否", "关" off.
bool ParseSwitch(const std::string& value, bool& out) {
  if (value == "1" || value == "是" || value == "开") { out = true; return true; }
  if (value == "0" || value == "否" || value == "关") { out = false; return true; }
  return false;
}

bool ParseNumber(const std::string& value, int low, int high, int& out) {
  if (value.empty() || value.size() > 6) return false;
  for (char c : value) if (c < '0' || c > '9') return false;
  const int n = std::atoi(value.c_str());
  if (n < low || n > high) return false;
  out = n;
  return true;
}

std::vector<std::string> SplitRecipients(const std::string& value) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  while (start <= value.size()) {
    auto end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    const std::string one = Trim(value.substr(start, end - start));
    if (!one.empty()) out.push_back(one);
    start = end + 1;
  }
  return out;
}

}  // namespace

NotifySettings ParseNotifySettings(const std::string& utf8) {
  NotifySettings s;
  bool hadBom = false;
  const std::string text = WithoutUtf8Bom(utf8, &hadBom);
  std::string section;
  bool mailSeen = false, webSeen = false;
  std::string::size_type pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = Trim(line.substr(1, line.size() - 2));
      mailSeen |= section == kMailSection;
      webSeen |= section == kWebSection;
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (section == kMailSection) {
      if (key == "服务器") s.mail.server = value;
      else if (key == "端口" && !ParseNumber(value, 1, 65535, s.mail.port))
        s.problems.push_back("端口不是 1 到 65535 的数：" + value);
      else if (key == "账号") s.mail.account = value;
      else if (key == kSecretKey) s.mail.secret = value;
      else if (key == "收件人") s.mail.recipients = SplitRecipients(value);
    } else if (section == kWebSection) {
      if (key == "地址") s.web.url = value;
      else if (key == "正文") { s.web.body = value; s.web.post = !value.empty(); }
      else if (key == "类型" && !value.empty()) s.web.contentType = value;
    } else if (section == kEventSection) {
      bool* flag = nullptr;
      if (key == "验证码") flag = &s.events.captcha;
      else if (key == "放弃") flag = &s.events.giveUp;
      else if (key == "游戏窗口") flag = &s.events.gameWindow;
      else if (key == "停止") flag = &s.events.stop;
      else if (key == "日报") flag = &s.events.dailyReport;
      if (flag != nullptr) {
        if (!value.empty() && !ParseSwitch(value, *flag))
          s.problems.push_back(key + "应为 1 或 0：" + value);
      } else if (key == "放弃次数") {
        if (!ParseNumber(value, 1, 99, s.events.giveUpsInARow))
          s.problems.push_back("放弃次数应为 1 到 99：" + value);
      } else if (key == "日报时间") {
        const auto colon = value.find(':');
        int h = 0, m = 0;
        if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), 0, 23, h) ||
            !ParseNumber(value.substr(colon + 1), 0, 59, m)) {
          s.problems.push_back("日报时间应为 时:分，例如 07:30：" + value);
        } else {
          s.events.dailyHour = h;
          s.events.dailyMinute = m;
        }
      }
    }
  }
  if (mailSeen && !s.mail.server.empty()) {
    s.mail.configured = true;
    if (s.mail.account.empty()) s.problems.push_back("[邮件] 缺少 账号");
    if (s.mail.secret.empty()) s.problems.push_back("[邮件] 缺少 授权码");
    if (s.mail.recipients.empty()) s.problems.push_back("[邮件] 缺少 收件人");
  }
  if (webSeen && !s.web.url.empty()) {
    s.web.configured = true;
    if (s.web.url.compare(0, 8, "https://") != 0 && s.web.url.compare(0, 7, "http://") != 0)
      s.problems.push_back("[网址] 地址应以 https:// 或 http:// 开头");
  }
  return s;
}

bool IsValidUtf8(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    int follow = 0;
    unsigned min = 0, code = 0;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { follow = 1; code = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { follow = 2; code = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { follow = 3; code = c & 0x07; min = 0x10000; }
    else return false;
    if (i + follow >= bytes.size()) return false;
    for (int k = 1; k <= follow; ++k) {
      const auto f = static_cast<unsigned char>(bytes[i + k]);
      if ((f & 0xC0) != 0x80) return false;
      code = (code << 6) | (f & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += follow + 1;
  }
  return true;
}

std::string WithoutUtf8Bom(const std::string& bytes, bool* hadBom) {
  const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (hadBom != nullptr) *hadBom = bom;
  return bom ? bytes.substr(3) : bytes;
}

std::string ReplaceIniValue(const std::string& text, const std::string& section,
                            const std::string& key, const std::string& value) {
  std::string current;
  std::string::size_type pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string body = text.substr(pos, end - pos);
    if (!body.empty() && body.back() == '\r') body.pop_back();
    const std::string line = Trim(body);
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      current = Trim(line.substr(1, line.size() - 2));
    } else if (current == section) {
      const auto eq = line.find('=');
      if (eq != std::string::npos && Trim(line.substr(0, eq)) == key) {
        const auto eqInText = text.find('=', pos);
        return text.substr(0, eqInText + 1) + value + text.substr(pos + body.size());
      }
    }
    pos = end + 1;
  }
  return text;
}

}  // namespace lumo
