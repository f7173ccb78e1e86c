#include "notify/smtp_dialogue.h"

#include <utility>

#include "notify/base64.h"

namespace lumo {

bool TakeSmtpReply(std::string& buffer, SmtpReply& reply) {
  reply = SmtpReply();
  size_t pos = 0;
  while (true) {
    const auto end = buffer.find('\n', pos);
    if (end == std::string::npos) return false;
    std::string line = buffer.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    const bool valid = line.size() >= 3 && line.find_first_not_of("0123456789") >= 3 &&
                       (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    if (!valid) {
      reply.code = -1;
      reply.lines.push_back(line);
      buffer.erase(0, pos);
      return true;
    }
    reply.code = std::stoi(line.substr(0, 3));
    reply.lines.push_back(line.size() > 4 ? line.substr(4) : "");
    if (line.size() == 3 || line[3] == ' ') {
      buffer.erase(0, pos);
      return true;
    }
  }
}

namespace {

std::string Describe(const SmtpReply& reply) {
  std::string text = std::to_string(reply.code);
  if (!reply.lines.empty() && !reply.lines.back().empty()) text += " " + reply.lines.back();
  return text;
}

bool Offers(const SmtpReply& reply, const std::string& word) {
  for (size_t i = 1; i < reply.lines.size(); ++i) {
    std::string line = reply.lines[i];
    for (auto& c : line) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (line == word || line.compare(0, word.size() + 1, word + " ") == 0) return true;
  }
  return false;
}

}  // namespace

SmtpDialogue::SmtpDialogue(std::string account, std::string password,
                           std::vector<std::string> recipients, std::string dataSection,
                           std::string helloName, bool encrypted)
    : account_(std::move(account)), password_(std::move(password)),
      recipients_(std::move(recipients)), data_(std::move(dataSection)),
      hello_(std::move(helloName)), encrypted_(encrypted) {}

SmtpAction SmtpDialogue::Send(State next, const std::string& text) {
  state_ = next;
  SmtpAction a;
  a.kind = SmtpAction::kSend;
  a.text = text;
  return a;
}

SmtpAction SmtpDialogue::Fail(const std::string& reason) {
  state_ = State::kOver;
  SmtpAction a;
  a.kind = SmtpAction::kFailed;
  a.text = reason;
  return a;
}

SmtpAction SmtpDialogue::Login() {
  // The one gate before any secret leaves: no encryption, no login.
  if (!encrypted_) return Fail("连接未加密，未发送账号和密码");
  return Send(State::kAuth, "AUTH LOGIN\r\n");
}

SmtpAction SmtpDialogue::TlsStarted() {
  if (state_ != State::kStartTls) return Fail("意外的 TLS 开始");
  encrypted_ = true;
  return Send(State::kHello, "EHLO " + hello_ + "\r\n");
}

SmtpAction SmtpDialogue::OnReply(const SmtpReply& reply) {
  if (reply.code < 0) return Fail("邮件服务器的回答无法识别");
  switch (state_) {
    case State::kGreeting:
      if (reply.code != 220) return Fail("邮件服务器拒绝连接（" + Describe(reply) + "）");
      return Send(State::kHello, "EHLO " + hello_ + "\r\n");
    case State::kHello:
      if (reply.code != 250) return Fail("邮件服务器拒绝 EHLO（" + Describe(reply) + "）");
      if (encrypted_) return Login();
      if (!Offers(reply, "STARTTLS"))
        return Fail("邮件服务器不支持 STARTTLS 加密，未发送密码和邮件（请用 465 端口）");
      return Send(State::kStartTls, "STARTTLS\r\n");
    case State::kStartTls: {
      if (reply.code != 220) return Fail("邮件服务器拒绝 STARTTLS（" + Describe(reply) + "）");
      SmtpAction a;
      a.kind = SmtpAction::kStartTls;
      return a;
    }
    case State::kAuth:
      if (reply.code != 334) return Fail("登录被拒绝（" + Describe(reply) + "）");
      return Send(State::kUser, Base64Encode(account_) + "\r\n");
    case State::kUser:
      if (reply.code != 334) return Fail("登录被拒绝（" + Describe(reply) + "）");
      return Send(State::kPassword, Base64Encode(password_) + "\r\n");
    case State::kPassword:
      if (reply.code != 235) return Fail("登录被拒绝，请检查账号和授权码（" + Describe(reply) + "）");
      return Send(State::kMailFrom, "MAIL FROM:<" + account_ + ">\r\n");
    case State::kMailFrom:
      if (reply.code != 250) return Fail("发件人被拒绝（" + Describe(reply) + "）");
      if (recipients_.empty()) return Fail("没有收件人");
      recipient_ = 0;
      return Send(State::kRecipient, "RCPT TO:<" + recipients_[0] + ">\r\n");
    case State::kRecipient:
      if (reply.code != 250 && reply.code != 251)
        return Fail("收件人被拒绝：" + recipients_[recipient_] + "（" + Describe(reply) + "）");
      if (++recipient_ < recipients_.size())
        return Send(State::kRecipient, "RCPT TO:<" + recipients_[recipient_] + ">\r\n");
      return Send(State::kData, "DATA\r\n");
    case State::kData:
      if (reply.code != 354) return Fail("邮件服务器拒绝 DATA（" + Describe(reply) + "）");
      return Send(State::kMessage, data_);
    case State::kMessage:
      if (reply.code != 250) return Fail("邮件被拒收（" + Describe(reply) + "）");
      return Send(State::kQuit, "QUIT\r\n");
    case State::kQuit: {
      state_ = State::kOver;
      SmtpAction a;
      a.kind = SmtpAction::kDone;
      return a;
    }
    case State::kOver:
      break;
  }
  return Fail("邮件对话已结束");
}

}  // namespace lumo
