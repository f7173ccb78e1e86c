#include "tests/support/input_lines.h"

#include <windows.h>

#include <cstdio>
#include <sstream>

namespace lumo_test {
namespace {

std::string Point(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

int X(const Recorded& r) { return int16_t(r.lParam & 0xFFFF); }
int Y(const Recorded& r) { return int16_t((r.lParam >> 16) & 0xFFFF); }

// Drags hold the button 200 ms; timer granularity may shorten what the
// record shows by a few milliseconds.
constexpr unsigned long kDragHoldMs = 190;

}  // namespace

std::string ClickLine(int x, int y) { return "click " + Point(x, y); }
std::string DoubleClickLine(int x, int y) { return "double click " + Point(x, y); }
std::string LeftDownLine(int x, int y) { return "left down " + Point(x, y); }
std::string HeldMoveLine(int x, int y) { return "move, left held " + Point(x, y); }
std::string DragLine(int x0, int y0, int x1, int y1) {
  return "drag " + Point(x0, y0) + " -> " + Point(x1, y1);
}
std::string KeyLine(unsigned virtualKey) {
  char text[16];
  std::snprintf(text, sizeof text, "key 0x%02X", virtualKey);
  return text;
}
std::string TypedLine(const std::string& text) { return "typed " + text; }

std::vector<std::string> InputLines(const std::vector<Recorded>& record) {
  std::vector<Recorded> m;
  for (const Recorded& r : record) {
    const bool key = r.message == WM_KEYDOWN || r.message == WM_KEYUP ||
                     r.message == WM_SYSKEYDOWN || r.message == WM_SYSKEYUP;
    const bool mouse = r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST;
    if (r.event != "message" || (!key && !mouse && r.message != WM_IME_CHAR)) continue;
    if (r.message == WM_MOUSEMOVE && (r.wParam & MK_LBUTTON) == 0) continue;
    m.push_back(r);
  }
  auto is = [&](size_t i, UINT message) {
    return i < m.size() && m[i].posted && m[i].message == message;
  };
  std::vector<std::string> lines;
  for (size_t i = 0; i < m.size();) {
    const Recorded& r = m[i];
    if (is(i, WM_LBUTTONDOWN) && is(i + 1, WM_LBUTTONUP) && m[i + 1].lParam == r.lParam) {
      if (is(i + 2, WM_LBUTTONDBLCLK) && is(i + 3, WM_LBUTTONUP) && m[i + 2].lParam == r.lParam &&
          m[i + 3].lParam == r.lParam) {
        lines.push_back(DoubleClickLine(X(r), Y(r)));
        i += 4;
      } else {
        lines.push_back(ClickLine(X(r), Y(r)));
        i += 2;
      }
    } else if (is(i, WM_LBUTTONDOWN) && is(i + 1, WM_MOUSEMOVE) && m[i + 1].wParam == MK_LBUTTON &&
               is(i + 2, WM_LBUTTONUP) && m[i + 2].lParam == m[i + 1].lParam &&
               m[i + 2].ms >= m[i + 1].ms + kDragHoldMs) {
      lines.push_back(DragLine(X(r), Y(r), X(m[i + 1]), Y(m[i + 1])));
      i += 3;
    } else if (is(i, WM_LBUTTONDOWN)) {
      lines.push_back(LeftDownLine(X(r), Y(r)));
      ++i;
    } else if (is(i, WM_MOUSEMOVE)) {
      lines.push_back(HeldMoveLine(X(r), Y(r)));
      ++i;
    } else if (is(i, WM_KEYDOWN) && is(i + 1, WM_KEYUP) && m[i + 1].wParam == r.wParam) {
      lines.push_back(KeyLine(unsigned(r.wParam)));
      i += 2;
    } else if (m[i].message == WM_IME_CHAR) {
      std::string typed;
      for (; i < m.size() && m[i].message == WM_IME_CHAR; ++i) typed += char(m[i].wParam);
      lines.push_back(TypedLine(typed));
    } else {
      char text[112];
      std::snprintf(text, sizeof text, "message 0x%04X w 0x%llX l 0x%llX%s at %lu ms",
                    unsigned(r.message), static_cast<unsigned long long>(r.wParam),
                    static_cast<unsigned long long>(r.lParam), r.posted ? "" : " (sent)", r.ms);
      lines.push_back(text);
      ++i;
    }
  }
  return lines;
}

std::string InputDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& received,
                            const std::vector<std::string>& notes) {
  size_t first = 0;
  while (first < expected.size() && first < received.size() && expected[first] == received[first])
    ++first;
  if (first == expected.size() && first == received.size()) return "";
  std::ostringstream report;
  report << "the input differs from line " << first << " on (expected | received):\n";
  for (size_t i = first; i < expected.size() || i < received.size(); ++i) {
    report << "  " << i << "  " << (i < expected.size() ? expected[i] : "(nothing more)");
    if (i < notes.size() && !notes[i].empty()) report << " = " << notes[i];
    report << "  |  " << (i < received.size() ? received[i] : "(nothing more)") << "\n";
  }
  return report.str();
}

std::vector<std::string> WaitForInput(const StandIn& standIn,
                                      const std::vector<std::string>& expected,
                                      unsigned timeoutMs) {
  std::vector<std::string> received;
  WaitUntil([&] { return (received = InputLines(standIn.Messages())) == expected; }, timeoutMs);
  return received;
}

std::string ClockMessage(const std::string& line) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    return i > from && i - from <= 2;
  };
  if (i < line.size() && line[i] == '[' && (++i, digits()) && i < line.size() && line[i] == ':' &&
      (++i, digits()) && i < line.size() && line[i] == ']')
    return line.substr(i);
  return "not a clock line: " + line;
}

}  // namespace lumo_test
