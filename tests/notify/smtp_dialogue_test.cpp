// The SMTP dialogue against scripted replies: the whole conversation on both
// kinds of port, and that nothing secret is sent unencrypted.
#include <gtest/gtest.h>

#include "notify/base64.h"
#include "notify/smtp_dialogue.h"

namespace lumo {
namespace {

SmtpReply Reply(const std::string& text) {
  std::string buffer = text;
  SmtpReply r;
  EXPECT_TRUE(TakeSmtpReply(buffer, r)) << text;
  return r;
}

TEST(SmtpReplyTest, WaitsForTheLastLineOfAMultiLineReply) {
  std::string buffer = "250-host\r\n250-STARTTLS\r\n";
  SmtpReply r;
  EXPECT_FALSE(TakeSmtpReply(buffer, r));
  buffer += "250 AUTH LOGIN\r\n220 next";
  ASSERT_TRUE(TakeSmtpReply(buffer, r));
  EXPECT_EQ(r.code, 250);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"host", "STARTTLS", "AUTH LOGIN"}));
  EXPECT_EQ(buffer, "220 next");
  buffer = "HTTP/1.1 400\r\n";
  ASSERT_TRUE(TakeSmtpReply(buffer, r));
  EXPECT_EQ(r.code, -1);
}

// Runs the dialogue through a script of replies and returns what was sent;
// a kStartTls is answered by starting TLS.
std::vector<std::string> Converse(SmtpDialogue& d, const std::vector<std::string>& replies, SmtpAction& last) {
  std::vector<std::string> sent;
  for (const auto& r : replies) {
    last = d.OnReply(Reply(r));
    if (last.kind == SmtpAction::kStartTls) {
      sent.push_back("<tls>");
      last = d.TlsStarted();
    }
    if (last.kind == SmtpAction::kSend) sent.push_back(last.text);
    if (last.kind == SmtpAction::kDone || last.kind == SmtpAction::kFailed) break;
  }
  return sent;
}

TEST(SmtpDialogueTest, StartTlsThenLoginThenEveryRecipient) {
  SmtpDialogue d("me@x.cn", "pw", {"a@y.cn", "b@y.cn"}, "DATA.\r\n", "localhost", false);
  SmtpAction last;
  const auto sent = Converse(d, {"220 hi\r\n", "250-x\r\n250-STARTTLS\r\n250 8BITMIME\r\n", "220 go\r\n",
                            "250-x\r\n250 AUTH LOGIN PLAIN\r\n", "334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n",
                            "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "251 ok\r\n", "354 go\r\n", "250 ok\r\n",
                            "221 bye\r\n"},
                        last);
  EXPECT_EQ(last.kind, SmtpAction::kDone);
  EXPECT_EQ(sent, (std::vector<std::string>{"EHLO localhost\r\n", "STARTTLS\r\n", "<tls>", "EHLO localhost\r\n",
                                            "AUTH LOGIN\r\n", Base64Encode("me@x.cn") + "\r\n",
                                            Base64Encode("pw") + "\r\n", "MAIL FROM:<me@x.cn>\r\n",
                                            "RCPT TO:<a@y.cn>\r\n", "RCPT TO:<b@y.cn>\r\n", "DATA\r\n",
                                            "DATA.\r\n", "QUIT\r\n"}));
}

TEST(SmtpDialogueTest, ImplicitTlsLogsInWithoutStartTls) {
  SmtpDialogue d("me", "pw", {"a"}, "M", "localhost", true);
  SmtpAction last;
  const auto sent = Converse(d, {"220 hi\r\n", "250 x\r\n", "334 x\r\n"}, last);
  EXPECT_EQ(sent[1], "AUTH LOGIN\r\n");
}

TEST(SmtpDialogueTest, NoStartTlsMeansNoLoginAndNoMessage) {
  SmtpDialogue d("me", "secret-pw", {"a"}, "BODY", "localhost", false);
  SmtpAction last;
  const auto sent = Converse(d, {"220 hi\r\n", "250-x\r\n250 AUTH LOGIN\r\n"}, last);
  EXPECT_EQ(last.kind, SmtpAction::kFailed);
  EXPECT_NE(last.text.find("STARTTLS"), std::string::npos);
  EXPECT_EQ(sent, std::vector<std::string>{"EHLO localhost\r\n"});
  // A dialogue that refused is over: nothing more goes out.
  EXPECT_EQ(d.TlsStarted().kind, SmtpAction::kFailed);
}

TEST(SmtpDialogueTest, RefusalsNameTheirStep) {
  const struct { std::vector<std::string> replies; const char* words; } cases[] = {
      {{"554 no\r\n"}, "拒绝连接"},
      {{"220 hi\r\n", "250 x\r\n", "334 x\r\n", "334 x\r\n", "535 bad credentials\r\n"}, "登录被拒绝"},
      {{"220 hi\r\n", "250 x\r\n", "334 x\r\n", "334 x\r\n", "235 ok\r\n", "250 ok\r\n", "550 no such user\r\n"},
       "收件人被拒绝：a@b"},
  };
  for (const auto& c : cases) {
    SmtpDialogue d("me", "pw", {"a@b"}, "M", "localhost", true);
    SmtpAction last;
    Converse(d, c.replies, last);
    EXPECT_EQ(last.kind, SmtpAction::kFailed);
    EXPECT_NE(last.text.find(c.words), std::string::npos) << last.text;
    EXPECT_EQ(last.text.find("pw"), std::string::npos);
  }
}

}  // namespace
}  // namespace lumo
