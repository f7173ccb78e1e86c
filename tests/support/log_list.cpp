#include "tests/support/log_list.h"

#include "platform/text_conversion_win32.h"

namespace lumo_test {

std::vector<std::string> LogListLines(HWND list, size_t from) {
  std::vector<std::string> lines;
  if (list == nullptr) return lines;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (size_t i = from; count > 0 && i < size_t(count); ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (length < 0) break;
    std::wstring text(size_t(length) + 1, L'\0');
    const LRESULT got = SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&text[0]));
    if (got < 0) break;
    text.resize(size_t(got));
    lines.push_back(lumo::Narrow(text));
  }
  return lines;
}

int CountLinesEndingWith(const std::vector<std::string>& lines, const std::string& tail) {
  int count = 0;
  for (const std::string& line : lines) {
    if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      ++count;
  }
  return count;
}

}  // namespace lumo_test
