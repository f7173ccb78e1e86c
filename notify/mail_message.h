// A notification as a mail: UTF-8 throughout, the subject as RFC 2047
// encoded words, the body in base64, with the Date and Message-ID headers
// that providers expect of a mail that is no spam.
#pragma once

#include <string>
#include <vector>

#include "engine/log_lines.h"

namespace lumo {

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::string subject;  // UTF-8
  std::string body;     // UTF-8, lines separated by "\n"
};

// "=?UTF-8?B?...?=" words of at most 75 characters, separated by CRLF and a
// space; a word never splits a character. Pure printable ASCII stays as it is.
std::string EncodedWords(const std::string& utf8);

// "Tue, 15 Dec 2026 03:05:09 +0800": the local time and its offset east of UTC.
std::string MailDate(const LocalTime& t, int minutesEastOfUtc);

// The message as sent after DATA: headers and the base64 body, CRLF line
// ends, ending in CRLF (without the final dot).
std::string MailText(const MailMessage& m, const std::string& date, const std::string& messageId);

// The DATA section on the wire: lines that begin with "." doubled, then
// "CRLF.CRLF".
std::string DotStuffed(const std::string& text);

}  // namespace lumo
