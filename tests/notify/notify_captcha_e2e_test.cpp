// The captcha of the stand-in's boss_side scenario, played by the real
// assistant with notify.ini beside it: exactly one mail reaches a local SMTP
// server (TLS from the first byte, port 465) and one call a local HTTPS
// webhook, while the run goes on; the password in the file is replaced by its
// protected form and appears in no log line, nor does the webhook's key.
#include "tests/notify/tls_test_server_win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/assistant_run.h"
#include "tests/support/scenario_files.h"

using lumo_test::ReadText;
using lumo_test::SourcePath;
using lumo_test::TestAuthority;
using lumo_test::TlsStream;
using lumo_test::TlsTestServer;

namespace {

const char kPassword[] = "e2e-Secret-4711";
const char kWebKey[] = "E2EKEY93";

std::string Base64(const std::string& in) {
  static const char a[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= static_cast<unsigned char>(in[i + 2]);
    out += a[(n >> 18) & 63];
    out += a[(n >> 12) & 63];
    out += i + 1 < in.size() ? a[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? a[n & 63] : '=';
  }
  return out;
}

// What the servers received, from their threads.
struct Received {
  CRITICAL_SECTION lock;
  std::vector<std::string> mails, passwords, requests;
  DWORD firstMailTick = 0;
  Received() { InitializeCriticalSection(&lock); }
  ~Received() { DeleteCriticalSection(&lock); }
  void Add(std::vector<std::string>& to, const std::string& text) {
    EnterCriticalSection(&lock);
    if (&to == &mails && mails.empty()) firstMailTick = GetTickCount();
    to.push_back(text);
    LeaveCriticalSection(&lock);
  }
};

// The server's side of one SMTP session with AUTH LOGIN.
void ServeSmtp(TlsStream& s, Received& received) {
  s.Write("220 lumo test ESMTP\r\n");
  while (true) {
    const std::string line = s.ReadUntil("\r\n");
    if (line.empty()) return;
    if (line.compare(0, 4, "EHLO") == 0) {
      s.Write("250-lumo test\r\n250 AUTH LOGIN\r\n");
    } else if (line.compare(0, 10, "AUTH LOGIN") == 0) {
      s.Write("334 VXNlcm5hbWU6\r\n");
      s.ReadUntil("\r\n");
      s.Write("334 UGFzc3dvcmQ6\r\n");
      std::string password = s.ReadUntil("\r\n");
      password.resize(password.size() >= 2 ? password.size() - 2 : 0);
      received.Add(received.passwords, password);
      s.Write("235 2.7.0 ok\r\n");
    } else if (line.compare(0, 4, "DATA") == 0) {
      s.Write("354 go on\r\n");
      received.Add(received.mails, s.ReadUntil("\r\n.\r\n"));
      s.Write("250 queued\r\n");
    } else if (line.compare(0, 4, "QUIT") == 0) {
      s.Write("221 bye\r\n");
      return;
    } else {
      s.Write("250 ok\r\n");
    }
  }
}

TEST(NotifyCaptchaE2E, OneMailAndOneWebhookPerCaptchaWhileTheRunGoesOn) {
  const std::string scenario = ReadText(SourcePath("standin/scenes/boss_side.scn"));
  ASSERT_FALSE(scenario.empty());
  TestAuthority authority;
  mbedtls_pk_context key;
  authority.NewKey(key);
  const std::string cert = authority.Issue(key, "CN=localhost", false);
  Received received;
  TlsTestServer mail(authority, key, cert, 465, [&](TlsStream& s) { ServeSmtp(s, received); });
  ASSERT_TRUE(mail.listening()) << "port 465 of the loopback is taken";
  TlsTestServer web(authority, key, cert, 0, [&](TlsStream& s) {
    received.Add(received.requests, s.ReadUntil("\r\n\r\n"));
    s.Write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });

  lumo_test::ReportedWindowsVersion version(lumo_test::kXpVersion);
  ASSERT_TRUE(version.ok());
  lumo_test::StandInOptions standIn;
  standIn.scenario = scenario;
  lumo_test::AssistantOptions options;
  // 征收, 技能1 (its key opens the captcha), 验证码识别与报警.
  options.checked = {"选择框6", "选择框25", "选择框34"};
  options.files["ca.pem"] = authority.pem();
  options.files["notify.ini"] = std::string("[邮件]\r\n服务器=localhost\r\n端口=465\r\n账号=me@example.cn\r\n") +
                                "授权码=" + kPassword + "\r\n收件人=you@example.cn\r\n[网址]\r\n" +
                                "地址=https://localhost:" + std::to_string(web.port()) + "/hook?key=" +
                                kWebKey + "&t={标题}\r\n";
  lumo_test::AssistantRun run;
  ASSERT_TRUE(run.Start(standIn, options));
  lumo_test::StandIn& game = run.standIn();
  run.PressStart();

  ASSERT_TRUE(game.WaitForScene("captcha", 30000)) << "no skill key 1 reached the city";
  const DWORD captchaTick = GetTickCount();
  ASSERT_TRUE(run.WaitForLogLine("]通知已发送：验证码", 60000));
  ASSERT_TRUE(mail.WaitServed(1, 30000));
  ASSERT_TRUE(web.WaitServed(1, 30000));
  std::printf("the captcha's mail arrived %lu ms after the captcha showed\n",
              static_cast<unsigned long>(received.firstMailTick - captchaTick));

  // The captcha closes by itself; the alarm's ticks meanwhile sent nothing more.
  ASSERT_TRUE(game.WaitForRecord(
      [](const lumo_test::Recorded& r) { return r.event == "scene" && r.scene != "captcha"; }, 30000));
  const size_t linesThen = run.LogLines().size();
  // The run goes on: the chain keeps logging.
  const DWORD until = GetTickCount() + 60000;
  while (run.LogLines().size() <= linesThen + 2 && GetTickCount() < until) Sleep(100);
  EXPECT_GT(run.LogLines().size(), linesThen + 2) << "the run stopped after the notice";
  EXPECT_EQ(mail.served(), 1);
  EXPECT_EQ(web.served(), 1);

  EnterCriticalSection(&received.lock);
  ASSERT_EQ(received.mails.size(), 1u);
  EXPECT_NE(received.mails[0].find("To: you@example.cn"), std::string::npos) << received.mails[0];
  EXPECT_NE(received.mails[0].find("Subject: =?UTF-8?B?"), std::string::npos);
  EXPECT_EQ(received.passwords, std::vector<std::string>{Base64(kPassword)});
  ASSERT_EQ(received.requests.size(), 1u);
  EXPECT_EQ(received.requests[0].rfind(std::string("GET /hook?key=") + kWebKey + "&t=Lumo%20", 0), 0u)
      << received.requests[0];
  LeaveCriticalSection(&received.lock);

  std::ifstream file((run.folder() + L"\\notify.ini").c_str(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("授权码=dpapi:"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find(kPassword), std::string::npos);
  for (const std::string& line : run.LogLines()) {
    EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    EXPECT_EQ(line.find(kWebKey), std::string::npos) << line;
  }
  mbedtls_pk_free(&key);
}

}  // namespace
