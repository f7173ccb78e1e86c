#include "tests/support/input_lines.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <utility>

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

namespace {

// A mouse gesture whose button went down: its line is kept at the place of
// its button down, and filled in when its button comes up.
struct OpenGesture {
  size_t line;  // its place in the lines
  const Recorded* down;
  const Recorded* move = nullptr;  // the move with the left button held, if any
  bool doubleClick = false;        // a click whose double-click message came
};

std::string OtherLine(const Recorded& r) {
  char text[112];
  std::snprintf(text, sizeof text, "message 0x%04X w 0x%llX l 0x%llX%s at %lu ms",
                unsigned(r.message), static_cast<unsigned long long>(r.wParam),
                static_cast<unsigned long long>(r.lParam), r.posted ? "" : " (sent)", r.ms);
  return text;
}

// A gesture whose button never came up: its down and its move as they came.
std::vector<std::string> Unfinished(const OpenGesture& g) {
  std::vector<std::string> lines = {LeftDownLine(X(*g.down), Y(*g.down))};
  if (g.move) lines.push_back(HeldMoveLine(X(*g.move), Y(*g.move)));
  return lines;
}

}  // namespace

std::vector<std::string> InputLines(const std::vector<Recorded>& record) {
  // Each line is one or more texts, so that an unfinished gesture can keep
  // its down and its move together at its place.
  std::vector<std::vector<std::string>> lines;
  std::vector<OpenGesture> open;         // in the order their buttons went down
  std::vector<OpenGesture> clicks;       // finished clicks, for a double click
  std::vector<std::pair<size_t, const Recorded*>> keys;  // keys down, not yet up
  const Recorded* previous = nullptr;                    // the last message read
  for (const Recorded& r : record) {
    const bool key = r.message == WM_KEYDOWN || r.message == WM_KEYUP ||
                     r.message == WM_SYSKEYDOWN || r.message == WM_SYSKEYUP;
    const bool mouse = r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST;
    if (r.event != "message" || (!key && !mouse && r.message != WM_IME_CHAR)) continue;
    if (r.message == WM_MOUSEMOVE && (r.wParam & MK_LBUTTON) == 0) continue;
    const Recorded* before = previous;
    previous = &r;

    if (r.posted && r.message == WM_LBUTTONDOWN) {
      open.push_back({lines.size(), &r});
      lines.push_back({});
      continue;
    }
    if (r.posted && r.message == WM_MOUSEMOVE && r.wParam == MK_LBUTTON) {
      // The newest gesture without a move takes it (a click's button comes
      // up where it went down, a drag's where it moved).
      auto g = std::find_if(open.rbegin(), open.rend(),
                            [](const OpenGesture& o) { return !o.move; });
      if (g != open.rend()) {
        g->move = &r;
        continue;
      }
    }
    if (r.posted && r.message == WM_LBUTTONDBLCLK) {
      auto c = std::find_if(clicks.rbegin(), clicks.rend(), [&](const OpenGesture& o) {
        return o.down->lParam == r.lParam;
      });
      if (c != clicks.rend()) {
        OpenGesture reopened = *c;
        reopened.doubleClick = true;
        clicks.erase(std::next(c).base());
        open.push_back(reopened);
        continue;
      }
    }
    if (r.posted && r.message == WM_LBUTTONUP) {
      // A click: the newest gesture without a move whose button went down
      // here; else a drag: the newest whose held move came here, the button
      // held at least the drags' hold.
      auto g = std::find_if(open.rbegin(), open.rend(), [&](const OpenGesture& o) {
        return !o.move && o.down->lParam == r.lParam;
      });
      bool drag = false;
      if (g == open.rend()) {
        g = std::find_if(open.rbegin(), open.rend(), [&](const OpenGesture& o) {
          return o.move && o.move->lParam == r.lParam && r.ms >= o.move->ms + kDragHoldMs;
        });
        drag = true;
      }
      if (g != open.rend()) {
        const OpenGesture done = *g;
        open.erase(std::next(g).base());
        const Recorded& d = *done.down;
        if (drag) {
          lines[done.line] = {DragLine(X(d), Y(d), X(*done.move), Y(*done.move))};
        } else if (done.doubleClick) {
          lines[done.line] = {DoubleClickLine(X(d), Y(d))};
        } else {
          lines[done.line] = {ClickLine(X(d), Y(d))};
          clicks.push_back(done);
        }
        continue;
      }
    }
    if (r.posted && r.message == WM_KEYDOWN) {
      keys.push_back({lines.size(), &r});
      lines.push_back({});
      continue;
    }
    if (r.posted && r.message == WM_KEYUP) {
      auto k = std::find_if(keys.begin(), keys.end(),
                            [&](const auto& down) { return down.second->wParam == r.wParam; });
      if (k != keys.end()) {
        lines[k->first] = {KeyLine(unsigned(r.wParam))};
        keys.erase(k);
        continue;
      }
    }
    if (r.message == WM_IME_CHAR) {
      // Consecutive characters are one typed text.
      if (before && before->message == WM_IME_CHAR && !lines.empty() &&
          lines.back().size() == 1 && lines.back()[0].rfind("typed ", 0) == 0) {
        lines.back()[0] += char(r.wParam);
      } else {
        lines.push_back({TypedLine(std::string(1, char(r.wParam)))});
      }
      continue;
    }
    lines.push_back({r.message == WM_MOUSEMOVE && r.posted ? HeldMoveLine(X(r), Y(r))
                                                           : OtherLine(r)});
  }
  for (const OpenGesture& g : open) lines[g.line] = Unfinished(g);
  for (const auto& k : keys) lines[k.first] = {OtherLine(*k.second)};

  std::vector<std::string> flat;
  for (const std::vector<std::string>& line : lines)
    flat.insert(flat.end(), line.begin(), line.end());
  return flat;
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
