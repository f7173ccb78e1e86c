// What an end-to-end test expects the game window to receive, row by row:
// each mouse row at the point where the console's own search finds its
// target on the scene shown at that moment, plus an offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_variant.h"
#include "tests/support/scene_targets.h"

namespace lumo_test {

enum class InputAction { kClick, kDoubleClick, kLeftDown, kHeldMove, kKey, kTyped };

struct InputRow {
  InputAction action = InputAction::kClick;
  SceneTarget target;      // mouse rows only
  int32_t dx = 0, dy = 0;  // from the target's match point
  unsigned key = 0;        // kKey: the virtual key
  std::string text;        // kTyped: the text
  std::string note;        // shown beside the row when the input differs
};

InputRow ClickAt(SceneTarget target, int32_t dx = 0, int32_t dy = 0);
InputRow KeyRow(unsigned virtualKey);

struct ExpectedInput {
  std::vector<std::string> lines;  // as InputLines writes them
  std::vector<std::string> notes;  // the row's note and target, for reports
};

// Finds every mouse row's target on its scene and writes the rows as input
// lines. A target that is not found is a test failure; the lines are then
// empty.
ExpectedInput ExpectInputAt(lumo::ConsoleVariant variant, const std::string& scenario,
                            const std::vector<InputRow>& rows);

}  // namespace lumo_test
