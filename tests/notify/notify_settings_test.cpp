// The notifications file: sections, defaults, problems, the encoding guess
// and the in-place replacement of the password.
#include <gtest/gtest.h>

#include "notify/notify_settings.h"

namespace lumo {
namespace {

TEST(NotifySettingsTest, ReadsEveryKeyOfTheThreeSections) {
  const NotifySettings s = ParseNotifySettings(
      "\xEF\xBB\xBF; comment\r\n[邮件]\r\n服务器 = smtp.qq.com\r\n端口=587\r\n账号=a@qq.com\r\n"
      "授权码=abc=def\r\n收件人=x@163.com; y@qq.com;\r\n[网址]\r\n地址=https://h/p?k=1&t={标题}\r\n"
      "正文={\"t\":\"{标题}\"}\r\n[事件]\r\n验证码=0\r\n放弃次数=5\r\n日报时间=21:05\r\n");
  EXPECT_TRUE(s.problems.empty());
  EXPECT_TRUE(s.mail.configured);
  EXPECT_EQ(s.mail.server, "smtp.qq.com");
  EXPECT_EQ(s.mail.port, 587);
  EXPECT_EQ(s.mail.account, "a@qq.com");
  EXPECT_EQ(s.mail.secret, "abc=def");  // only the first '=' separates
  EXPECT_EQ(s.mail.recipients, (std::vector<std::string>{"x@163.com", "y@qq.com"}));
  EXPECT_TRUE(s.web.configured);
  EXPECT_TRUE(s.web.post);
  EXPECT_EQ(s.web.contentType, "application/json; charset=utf-8");
  EXPECT_FALSE(s.events.Sends(NotifyEvent::kCaptcha));
  EXPECT_TRUE(s.events.Sends(NotifyEvent::kStop));
  EXPECT_EQ(s.events.giveUpsInARow, 5);
  EXPECT_EQ(s.events.dailyHour, 21);
  EXPECT_EQ(s.events.dailyMinute, 5);
}

TEST(NotifySettingsTest, DefaultsAndProblems) {
  const NotifySettings empty = ParseNotifySettings("");
  EXPECT_FALSE(empty.mail.configured);
  EXPECT_FALSE(empty.web.configured);
  EXPECT_TRUE(empty.events.Sends(NotifyEvent::kCaptcha));
  EXPECT_EQ(empty.events.giveUpsInARow, 3);
  EXPECT_EQ(empty.events.dailyHour * 60 + empty.events.dailyMinute, 7 * 60 + 30);
  EXPECT_EQ(empty.mail.port, 465);

  const NotifySettings bad = ParseNotifySettings(
      "[邮件]\n服务器=s\n端口=70000\n[网址]\n地址=ftp://x\n[事件]\n日报=也许\n日报时间=25:00\n");
  // Missing account, password and recipients; bad port, URL, switch, time.
  EXPECT_EQ(bad.problems.size(), 7u);
}

TEST(NotifySettingsTest, TellsUtf8FromGbk) {
  EXPECT_TRUE(IsValidUtf8("plain ascii"));
  EXPECT_TRUE(IsValidUtf8("授权码"));
  EXPECT_FALSE(IsValidUtf8("\xCA\xDA\xC8\xA8\xC2\xEB"));  // 授权码 in GBK
  EXPECT_FALSE(IsValidUtf8("\xE6\x8E"));                  // cut short
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));                  // overlong
}

TEST(NotifySettingsTest, ReplacesOnlyThePasswordOfTheMailSection) {
  const std::string text =
      "[网址]\r\n授权码=keep\r\n[邮件]\r\n服务器=s\r\n 授权码 = secret \r\n账号=a\r\n";
  EXPECT_EQ(ReplaceIniValue(text, "邮件", "授权码", "dpapi:QUJD"),
            "[网址]\r\n授权码=keep\r\n[邮件]\r\n服务器=s\r\n 授权码 =dpapi:QUJD\r\n账号=a\r\n");
  EXPECT_EQ(ReplaceIniValue("[邮件]\n服务器=s", "邮件", "授权码", "x"), "[邮件]\n服务器=s");
}

}  // namespace
}  // namespace lumo
