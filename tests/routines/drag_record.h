// The map drags and other input a routine made, read back from the scripted
// game's record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "routines/field_map.h"
#include "scripted_game.h"

namespace lumo_test {

// Button down at `from`, moved to `to` with the button held, the hold,
// released at `to`.
struct Drag {
  MatchPoint from, to;
};

// Whether the actions from index i on begin with a drag.
inline bool DragAt(const std::vector<GameAction>& a, size_t i, Drag& drag) {
  if (i + 3 >= a.size() || a[i].kind != GameAction::kLeftDown ||
      a[i + 1].kind != GameAction::kMouseMove || a[i + 1].state != lumo::kLeftButtonHeld ||
      a[i + 2].kind != GameAction::kSleep || a[i + 2].duration != lumo::kDragHoldMs ||
      a[i + 3].kind != GameAction::kLeftUp || a[i + 3].point.x != a[i + 1].point.x ||
      a[i + 3].point.y != a[i + 1].point.y) {
    return false;
  }
  drag = Drag{a[i].point, a[i + 3].point};
  return true;
}

// Actions that must all be drags, as drags; a failure names the first action
// that does not begin one.
inline std::vector<Drag> Drags(const std::vector<GameAction>& actions) {
  std::vector<Drag> drags;
  for (size_t i = 0; i < actions.size(); i += 4) {
    Drag drag;
    if (!DragAt(actions, i, drag)) {
      ADD_FAILURE() << "action " << i << " does not begin a drag";
      break;
    }
    drags.push_back(drag);
  }
  return drags;
}

inline std::string Text(MatchPoint p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

inline std::string Text(const Drag& d) { return Text(d.from) + " -> " + Text(d.to); }

// The input of a record as lines: "drag (x, y) -> (x, y)", "click (x, y)",
// "key N", and other mouse actions by name; waits outside a drag are left out.
inline std::vector<std::string> Script(const std::vector<GameAction>& actions) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < actions.size(); ++i) {
    const GameAction& a = actions[i];
    Drag drag;
    if (DragAt(actions, i, drag)) {
      lines.push_back("drag " + Text(drag));
      i += 3;
      continue;
    }
    switch (a.kind) {
      case GameAction::kClick: lines.push_back("click " + Text(a.point)); break;
      case GameAction::kDoubleClick: lines.push_back("double click " + Text(a.point)); break;
      case GameAction::kLeftDown: lines.push_back("left down " + Text(a.point)); break;
      case GameAction::kLeftUp: lines.push_back("left up " + Text(a.point)); break;
      case GameAction::kMouseMove:
        lines.push_back("move " + Text(a.point) + " state " + std::to_string(a.state));
        break;
      case GameAction::kKey: lines.push_back("key " + std::to_string(a.key)); break;
      case GameAction::kText: lines.push_back("text " + a.text); break;
      case GameAction::kActivate: lines.push_back("activate"); break;
      case GameAction::kPause:
      case GameAction::kSleep: break;
    }
  }
  return lines;
}

}  // namespace lumo_test
