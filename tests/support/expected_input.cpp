#include "tests/support/expected_input.h"

#include <map>

#include "tests/support/input_lines.h"

namespace lumo_test {

InputRow ClickAt(SceneTarget target, int32_t dx, int32_t dy) {
  InputRow row;
  row.target = std::move(target);
  row.dx = dx;
  row.dy = dy;
  return row;
}

InputRow KeyRow(unsigned virtualKey) {
  InputRow row;
  row.action = InputAction::kKey;
  row.key = virtualKey;
  return row;
}

ExpectedInput ExpectInputAt(lumo::ConsoleVariant variant, const std::string& scenario,
                            const std::vector<InputRow>& rows) {
  std::vector<SceneTarget> targets;
  for (const InputRow& row : rows)
    if (!row.target.scene.empty()) targets.push_back(row.target);
  const std::map<std::string, lumo::MatchPoint> found =
      FindSceneTargets(variant, scenario, targets);

  ExpectedInput expected;
  for (const InputRow& row : rows) {
    lumo::MatchPoint p;
    std::string note = row.note;
    if (!row.target.scene.empty()) {
      const auto it = found.find(TargetKey(row.target));
      if (it == found.end()) return ExpectedInput{};  // already reported
      p = it->second;
      note += (note.empty() ? "" : ": ") + row.target.name + " on " + row.target.scene;
      if (row.dx != 0 || row.dy != 0)
        note += " + (" + std::to_string(row.dx) + ", " + std::to_string(row.dy) + ")";
    }
    const int x = p.x + row.dx, y = p.y + row.dy;
    switch (row.action) {
      case InputAction::kClick:
        expected.lines.push_back(ClickLine(x, y));
        break;
      case InputAction::kDoubleClick:
        expected.lines.push_back(DoubleClickLine(x, y));
        break;
      case InputAction::kLeftDown:
        expected.lines.push_back(LeftDownLine(x, y));
        break;
      case InputAction::kHeldMove:
        expected.lines.push_back(HeldMoveLine(x, y));
        break;
      case InputAction::kKey:
        expected.lines.push_back(KeyLine(row.key));
        break;
      case InputAction::kTyped:
        expected.lines.push_back(TypedLine(row.text));
        break;
    }
    expected.notes.push_back(note);
  }
  return expected;
}

}  // namespace lumo_test
