// The SMTP client's side of the conversation, as a state machine fed with
// the server's replies: greeting, EHLO, STARTTLS (required on any port but
// 465), AUTH LOGIN, MAIL FROM, one RCPT TO per recipient, DATA, the message,
// QUIT. It never sends AUTH, the password or the message on a connection
// that is not encrypted. The Win32 layer moves the bytes.
#pragma once

#include <string>
#include <vector>

namespace lumo {

// One reply: its code and its lines' texts (after "250-" or "250 ").
struct SmtpReply {
  int code = 0;
  std::vector<std::string> lines;
};

// Takes one complete reply from the front of `buffer` (bytes read so far);
// false while the reply's last line has not arrived. A line that is no
// reply line gives code -1.
bool TakeSmtpReply(std::string& buffer, SmtpReply& reply);

struct SmtpAction {
  enum Kind { kSend, kStartTls, kDone, kFailed } kind = kFailed;
  std::string text;  // kSend: the bytes; kFailed: the reason in words
};

class SmtpDialogue {
 public:
  // `dataSection`: the message as DotStuffed gives it. `encrypted`: the
  // connection speaks TLS from its first byte (port 465).
  SmtpDialogue(std::string account, std::string password, std::vector<std::string> recipients,
               std::string dataSection, std::string helloName, bool encrypted);

  SmtpAction OnReply(const SmtpReply& reply);
  // The TLS handshake after STARTTLS succeeded: the next action (EHLO again).
  SmtpAction TlsStarted();

  bool encrypted() const { return encrypted_; }

 private:
  enum class State { kGreeting, kHello, kStartTls, kAuth, kUser, kPassword, kMailFrom, kRecipient,
                     kData, kMessage, kQuit, kOver };
  SmtpAction Send(State next, const std::string& text);
  SmtpAction Fail(const std::string& reason);
  SmtpAction Login();

  std::string account_, password_;
  std::vector<std::string> recipients_;
  std::string data_, hello_;
  bool encrypted_;
  State state_ = State::kGreeting;
  size_t recipient_ = 0;
};

}  // namespace lumo
