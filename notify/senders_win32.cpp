#include "notify/senders_win32.h"

#include <windows.h>

#include <cstdio>

#include "notify/mail_message.h"
#include "notify/net_link_win32.h"
#include "notify/smtp_dialogue.h"
#include "notify/web_request.h"

namespace lumo {

namespace {

LocalTime Now(int& minutesEastOfUtc) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  TIME_ZONE_INFORMATION zone;
  const DWORD kind = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (kind == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  else if (kind == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  minutesEastOfUtc = -static_cast<int>(bias);
  LocalTime t;
  t.year = st.wYear;
  t.month = st.wMonth;
  t.day = st.wDay;
  t.hour = st.wHour;
  t.minute = st.wMinute;
  t.second = st.wSecond;
  return t;
}

// Unique enough for a notice: the time, the tick count and a counter.
std::string MessageId(const std::string& account) {
  static LONG counter = 0;
  const auto at = account.rfind('@');
  const std::string domain = at == std::string::npos ? "lumo.invalid" : account.substr(at + 1);
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  char id[96];
  std::snprintf(id, sizeof id, "<%08lx%08lx.%lx.%ld@", static_cast<unsigned long>(ft.dwHighDateTime),
                static_cast<unsigned long>(ft.dwLowDateTime), static_cast<unsigned long>(GetTickCount()),
                static_cast<long>(InterlockedIncrement(&counter)));
  return id + domain + ">";
}

}  // namespace

std::string SendMail(const MailSettings& mail, const std::string& password, const std::string& title,
                     const std::string& content) {
  int east = 0;
  const LocalTime now = Now(east);
  MailMessage m;
  m.from = EncodedWords("Lumo 助手") + " <" + mail.account + ">";
  m.to = mail.recipients;
  m.subject = title;
  m.body = content;
  const std::string data = DotStuffed(MailText(m, MailDate(now, east), MessageId(mail.account)));

  const bool implicitTls = mail.port == kImplicitTlsPort;
  NetLink link;
  std::string reason;
  if (!link.Connect(mail.server, mail.port, reason)) return reason;
  if (implicitTls && !link.StartTls(mail.server, reason)) return reason;
  SmtpDialogue dialogue(mail.account, password, mail.recipients, data, "localhost", implicitTls);
  std::string buffer;
  while (true) {
    SmtpReply reply;
    while (!TakeSmtpReply(buffer, reply)) {
      if (!link.Read(buffer, reason)) return reason;
    }
    SmtpAction action = dialogue.OnReply(reply);
    if (action.kind == SmtpAction::kStartTls) {
      // Whatever the server sent before the handshake is not trusted after it.
      buffer.clear();
      if (!link.StartTls(mail.server, reason)) return reason;
      action = dialogue.TlsStarted();
    }
    switch (action.kind) {
      case SmtpAction::kSend:
        if (!link.Write(action.text, reason)) return reason;
        break;
      case SmtpAction::kDone:
        return "";
      case SmtpAction::kFailed:
        link.Write("QUIT\r\n", reason);
        return action.text;
      case SmtpAction::kStartTls:
        return "邮件对话出错";
    }
  }
}

std::string SendWeb(const WebSettings& web, const std::string& title, const std::string& content) {
  const std::string url = FillPlaceholders(web.url, title, content, PercentEncode);
  WebAddress address;
  std::string reason;
  if (!ParseWebAddress(url, address, reason)) return reason;
  const std::string body = web.post ? FillPlaceholders(web.body, title, content, JsonEscape) : "";
  NetLink link;
  if (!link.Connect(address.host, address.port, reason)) return reason;
  if (address.https && !link.StartTls(address.host, reason)) return reason;
  if (!link.Write(HttpRequest(address, web.post, web.contentType, body), reason)) return reason;
  std::string response;
  while (response.find("\r\n") == std::string::npos) {
    if (!link.Read(response, reason)) return reason;
  }
  const int status = HttpStatus(response);
  if (status < 0) return "网址的回答不是 HTTP（" + AddressForLog(web.url) + "）";
  if (status < 200 || status > 299)
    return "网址返回 HTTP 状态 " + std::to_string(status) + "（" + AddressForLog(web.url) + "）";
  return "";
}

}  // namespace lumo
