#include "notify/mail_message.h"

#include <algorithm>
#include <cstdio>

#include "notify/base64.h"

namespace lumo {

namespace {

bool PlainAscii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  return true;
}

// The length of the UTF-8 character that starts with this byte.
size_t CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Day of the week, 0 = Sunday (Sakamoto's method).
int Weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

}  // namespace

std::string EncodedWords(const std::string& utf8) {
  if (PlainAscii(utf8) && utf8.size() <= 900) return utf8;
  // 75 characters less "=?UTF-8?B?" and "?=" leave 63 for base64, so 45
  // bytes of text a word (base64 gives 4 characters for 3 bytes: 60).
  const size_t kBytesPerWord = 45;
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t end = i;
    while (end < utf8.size()) {
      const size_t n = CharLength(static_cast<unsigned char>(utf8[end]));
      if (end + n - i > kBytesPerWord) break;
      end += n;
    }
    if (end == i) end = std::min(utf8.size(), i + kBytesPerWord);
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64Encode(utf8.substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

std::string MailDate(const LocalTime& t, int minutesEastOfUtc) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int offset = minutesEastOfUtc < 0 ? -minutesEastOfUtc : minutesEastOfUtc;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d",
                kDays[Weekday(t.year, t.month, t.day)], t.day, kMonths[(t.month + 11) % 12], t.year,
                t.hour, t.minute, t.second, minutesEastOfUtc < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

std::string MailText(const MailMessage& m, const std::string& date, const std::string& messageId) {
  std::string body;
  for (char c : m.body) {
    if (c == '\r') continue;
    if (c == '\n') body += "\r\n";
    else body += c;
  }
  const std::string encoded = Base64Encode(body);
  std::string text;
  text += "From: " + m.from + "\r\n";
  text += "To: " + Join(m.to, ", ") + "\r\n";
  text += "Subject: " + EncodedWords(m.subject) + "\r\n";
  text += "Date: " + date + "\r\n";
  text += "Message-ID: " + messageId + "\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: text/plain; charset=UTF-8\r\n";
  text += "Content-Transfer-Encoding: base64\r\n\r\n";
  for (size_t i = 0; i < encoded.size(); i += 76) text += encoded.substr(i, 76) + "\r\n";
  return text;
}

std::string DotStuffed(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && c == '.') out += '.';
    out += c;
    lineStart = c == '\n';
  }
  if (!lineStart) out += "\r\n";
  return out + ".\r\n";
}

}  // namespace lumo
