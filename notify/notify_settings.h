// The notifications file, "notify.ini" beside the executable: where mail and
// web notifications go and which events send them. Read from UTF-8 text (the
// Win32 layer decodes a GBK file first); the file's form is the settings
// file's: "[section]" lines and "key=value" lines.
#pragma once

#include <string>
#include <vector>

namespace lumo {

// The events that send a notification, by the names the file and the log use.
enum class NotifyEvent { kCaptcha, kGiveUp, kGameWindow, kStop, kDailyReport, kTest };
const char* EventName(NotifyEvent event);  // "验证码", "放弃", ..., "测试"

// Section and key names of the file.
extern const char* const kMailSection;     // "邮件"
extern const char* const kWebSection;      // "网址"
extern const char* const kEventSection;    // "事件"
extern const char* const kSecretKey;       // "授权码"
extern const char* const kProtectedPrefix; // "dpapi:"

// Ports: 465 speaks TLS from the first byte; any other port must offer
// STARTTLS before the password or the message is sent.
constexpr int kImplicitTlsPort = 465;

struct MailSettings {
  bool configured = false;  // the section names a server
  std::string server;
  int port = kImplicitTlsPort;
  std::string account;
  // The app password as the file holds it: clear, or kProtectedPrefix + base64.
  std::string secret;
  std::vector<std::string> recipients;
};

struct WebSettings {
  bool configured = false;  // the section names an address
  std::string url;          // may hold {标题} and {内容}
  bool post = false;        // a 正文 is given
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
};

struct EventSettings {
  bool captcha = true, giveUp = true, gameWindow = true, stop = true, dailyReport = true;
  int giveUpsInARow = 3;
  int dailyHour = 7, dailyMinute = 30;
  bool Sends(NotifyEvent event) const;
};

struct NotifySettings {
  MailSettings mail;
  WebSettings web;
  EventSettings events;
  // What is wrong with the file, one text each, for the log ("]通知设置无效：...").
  std::vector<std::string> problems;
};

NotifySettings ParseNotifySettings(const std::string& utf8);

// True when the bytes are valid UTF-8 (a pure ASCII text is).
bool IsValidUtf8(const std::string& bytes);
// The text without a leading UTF-8 byte-order mark; `hadBom` says whether one was there.
std::string WithoutUtf8Bom(const std::string& bytes, bool* hadBom);

// The text with the value of `key` in `section` replaced, everything else
// (other lines, line ends) as it was; unchanged when the key is not there.
std::string ReplaceIniValue(const std::string& text, const std::string& section,
                            const std::string& key, const std::string& value);

}  // namespace lumo
