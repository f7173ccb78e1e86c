// Building mails and web requests: encoded words, base64, the date, dot
// stuffing, the placeholders' escaping and the address the log may show.
#include <gtest/gtest.h>

#include "notify/base64.h"
#include "notify/mail_message.h"
#include "notify/web_request.h"

namespace lumo {
namespace {

TEST(Base64Test, RoundTripsAndRejects) {
  const struct { const char* clear; const char* encoded; } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xE9\xAA\x8C", "6aqM"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.clear), c.encoded);
    std::string back;
    EXPECT_TRUE(Base64Decode(c.encoded, back));
    EXPECT_EQ(back, c.clear);
  }
  std::string out;
  EXPECT_FALSE(Base64Decode("Zg=", out));
  EXPECT_FALSE(Base64Decode("Z=g=", out));
  EXPECT_FALSE(Base64Decode("Zm!v", out));
}

TEST(MailMessageTest, SubjectBecomesEncodedWordsThatNeverSplitACharacter) {
  EXPECT_EQ(EncodedWords("Hello"), "Hello");
  const std::string subject = "验证码出现了，请尽快处理，助手正在等待你输入，这是一条很长的主题";
  const std::string words = EncodedWords(subject);
  std::string joined;
  size_t start = 0;
  while (start < words.size()) {
    auto end = words.find("\r\n ", start);
    if (end == std::string::npos) end = words.size();
    const std::string word = words.substr(start, end - start);
    EXPECT_LE(word.size(), 75u);
    ASSERT_EQ(word.compare(0, 10, "=?UTF-8?B?"), 0);
    std::string part;
    ASSERT_TRUE(Base64Decode(word.substr(10, word.size() - 12), part));
    EXPECT_EQ(part.size() % 3, 0u) << "each word holds whole characters";
    joined += part;
    start = end + 3;
  }
  EXPECT_EQ(joined, subject);
}

TEST(MailMessageTest, DateHasWeekdayAndOffset) {
  LocalTime t;
  t.year = 2026; t.month = 12; t.day = 15; t.hour = 3; t.minute = 5; t.second = 9;
  EXPECT_EQ(MailDate(t, 480), "Tue, 15 Dec 2026 03:05:09 +0800");
  t.year = 2024; t.month = 2; t.day = 29;
  EXPECT_EQ(MailDate(t, -330), "Thu, 29 Feb 2024 03:05:09 -0530");
}

TEST(MailMessageTest, TextHasHeadersAndABase64Body) {
  MailMessage m;
  m.from = "a@x.cn";
  m.to = {"b@y.cn", "c@z.cn"};
  m.subject = "验证码";
  m.body = "第一行\n.第二行";
  const std::string text = MailText(m, "DATE", "<id@x.cn>");
  EXPECT_NE(text.find("To: b@y.cn, c@z.cn\r\n"), std::string::npos);
  EXPECT_NE(text.find("Subject: =?UTF-8?B?" + Base64Encode("验证码") + "?=\r\n"), std::string::npos);
  EXPECT_NE(text.find("Date: DATE\r\nMessage-ID: <id@x.cn>\r\n"), std::string::npos);
  EXPECT_NE(text.find("Content-Transfer-Encoding: base64\r\n\r\n" + Base64Encode("第一行\r\n.第二行")),
            std::string::npos);
  EXPECT_EQ(DotStuffed("a\r\n.b\r\n"), "a\r\n..b\r\n.\r\n");
  EXPECT_EQ(DotStuffed(".x"), "..x\r\n.\r\n");
}

TEST(WebRequestTest, PlaceholdersAreEscapedForTheirPlace) {
  const std::string title = "A&B \"验\"\n";
  EXPECT_EQ(FillPlaceholders("https://h/s?t={标题}&c={内容}", title, "1", PercentEncode),
            "https://h/s?t=A%26B%20%22%E9%AA%8C%22%0A&c=1");
  EXPECT_EQ(FillPlaceholders("{\"t\":\"{标题}\",\"c\":\"{内容}\"}", title, "\\\t\x01", JsonEscape),
            "{\"t\":\"A&B \\\"验\\\"\\n\",\"c\":\"\\\\\\t\\u0001\"}");
}

TEST(WebRequestTest, ParsesAddressesAndHidesTheQueryFromTheLog) {
  WebAddress a;
  std::string reason;
  ASSERT_TRUE(ParseWebAddress("https://push.example.cn:8443/send?key=SECRET", a, reason));
  EXPECT_TRUE(a.https);
  EXPECT_EQ(a.host, "push.example.cn");
  EXPECT_EQ(a.port, 8443);
  EXPECT_EQ(a.target, "/send?key=SECRET");
  ASSERT_TRUE(ParseWebAddress("http://h?x=1", a, reason));
  EXPECT_EQ(a.port, 80);
  EXPECT_EQ(a.target, "/?x=1");
  for (const char* bad : {"ftp://h/", "https://:1/", "https://h:99999/", "https://u:p@h/"})
    EXPECT_FALSE(ParseWebAddress(bad, a, reason)) << bad;
  EXPECT_EQ(AddressForLog("https://h/send?key=SECRET#x"), "https://h/send");

  ParseWebAddress("https://h:8443/p", a, reason);
  const std::string request = HttpRequest(a, true, "application/json", "{}");
  EXPECT_EQ(request, "POST /p HTTP/1.1\r\nHost: h:8443\r\nUser-Agent: LumoOriel\r\nAccept: */*\r\n"
                     "Connection: close\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(HttpStatus("HTTP/1.0 403 Forbidden\r\n"), 403);
  EXPECT_EQ(HttpStatus("SSH-2.0\r\n"), -1);
}

}  // namespace
}  // namespace lumo
