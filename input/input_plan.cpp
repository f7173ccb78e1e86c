#include "input/input_plan.h"

#include <cstddef>

namespace lumo {
namespace {

constexpr uint8_t kDownToggled = 0x81;  // mouse operations
constexpr uint8_t kDown = 0x80;         // key operations
constexpr uint32_t kNumLock = 144;

struct ModifierRow {
  ModifierKeys bit;
  uint8_t keys[3];  // generic, left, right
  MessageParam mouseFlag;
};

constexpr ModifierRow kModifiers[] = {
    {kAlt, {18, 164, 165}, 0},    // Alt has no MK_ flag
    {kCtrl, {17, 162, 163}, 8},   // MK_CONTROL
    {kShift, {16, 160, 161}, 4},  // MK_SHIFT
};

struct ButtonRow {
  uint32_t bit;
  uint8_t key;
  MessageParam mouseFlag;
};

constexpr ButtonRow kButtons[] = {
    {kLeftButton, 1, 1},     // VK_LBUTTON, MK_LBUTTON
    {kRightButton, 2, 2},    // VK_RBUTTON, MK_RBUTTON
    {kMiddleButton, 4, 16},  // VK_MBUTTON, MK_MBUTTON
};

// Pause marker: the device's mouse delay instead of a fixed length.
constexpr int32_t kMouseDelay = -1;

struct Stroke {
  uint32_t message;
  uint32_t held;  // buttons held once the message is handled
  int32_t pauseMs;
};

struct Sequence {
  size_t count;
  Stroke strokes[4];
};

constexpr Sequence DoubleClick(uint32_t down, uint32_t up, uint32_t dblclk, uint32_t button) {
  return {4, {{down, button, 1}, {up, 0, kMouseDelay}, {dblclk, button, 1}, {up, 0, 2}}};
}

// Indexed by MouseOperation.
constexpr Sequence kMouseSequences[] = {
    {1, {{wm::kLButtonDown, kLeftButton, kMouseDelay}}},
    {1, {{wm::kLButtonUp, 0, kMouseDelay}}},
    {2, {{wm::kLButtonDown, kLeftButton, kMouseDelay}, {wm::kLButtonUp, 0, kMouseDelay}}},
    DoubleClick(wm::kLButtonDown, wm::kLButtonUp, wm::kLButtonDblClk, kLeftButton),
};
static_assert(sizeof kMouseSequences / sizeof kMouseSequences[0] ==
                  size_t(MouseOperation::kDoubleClick) + 1,
              "one sequence per mouse operation");

InputStep Install(const KeyStateTable& table) {
  InputStep step;
  step.kind = InputStep::Kind::kInstallKeyState;
  step.keyState = table;
  return step;
}

InputStep Post(uint32_t message, MessageParam wParam, MessageParam lParam, uint32_t repeat = 1) {
  InputStep step;
  step.kind = InputStep::Kind::kPost;
  step.message = message;
  step.wParam = wParam;
  step.lParam = lParam;
  step.repeat = repeat;
  return step;
}

InputStep Pause(int32_t ms) {
  InputStep step;
  step.kind = InputStep::Kind::kPause;
  step.pauseMs = ms;
  return step;
}

// A mouse move carries buttons and modifiers in one value.
uint32_t StateButtons(uint32_t state) { return (state >> 3) & 3; }
ModifierKeys StateModifiers(uint32_t state) { return state & 3; }

}  // namespace

MessageParam MouseLParam(int32_t x, int32_t y) {
  uint32_t packed = (uint32_t(uint16_t(y)) << 16) | uint16_t(x);
  return MessageParam(packed);
}

MessageParam MouseState(uint32_t buttons, ModifierKeys modifiers, KeyStateTable& table) {
  table.fill(0);
  MessageParam wParam = 0;
  for (const ButtonRow& row : kButtons) {
    if (buttons & row.bit) {
      table[row.key] = kDownToggled;
      wParam |= row.mouseFlag;
    }
  }
  for (const ModifierRow& row : kModifiers) {
    if (modifiers & row.bit) {
      for (uint8_t key : row.keys) table[key] = kDownToggled;
      wParam |= row.mouseFlag;
    }
  }
  table[kNumLock] = kDownToggled;
  return wParam;
}

MessageParam KeyLParam(uint32_t scan, ModifierKeys modifiers, bool keyUp) {
  uint32_t bits = ((scan & 0xFF) << 16) | 1;
  if (bits & (1u << 23)) bits = (bits & ~(1u << 23)) | (1u << 24);
  if (modifiers == kAlt) bits |= 1u << 29;
  if (keyUp) bits |= (1u << 30) | (1u << 31);
  return MessageParam(bits);
}

InputPlan PlanMouse(MouseOperation operation, ClientPoint point, ModifierKeys modifiers,
                    int32_t mouseDelayMs) {
  const Sequence& sequence = kMouseSequences[size_t(operation)];
  MessageParam lParam = MouseLParam(point.x, point.y);
  InputPlan plan;
  KeyStateTable table;
  for (size_t i = 0; i < sequence.count; ++i) {
    const Stroke& stroke = sequence.strokes[i];
    MessageParam wParam = MouseState(stroke.held, modifiers, table);
    plan.push_back(Install(table));
    plan.push_back(Post(stroke.message, wParam, lParam));
    plan.push_back(Pause(stroke.pauseMs == kMouseDelay ? mouseDelayMs : stroke.pauseMs));
  }
  return plan;
}

InputPlan PlanMouseMove(ClientPoint point, uint32_t state, int32_t mouseDelayMs) {
  KeyStateTable table;
  MessageParam wParam = MouseState(StateButtons(state), StateModifiers(state), table);
  return {Install(table), Post(wm::kMouseMove, wParam, MouseLParam(point.x, point.y)),
          Pause(mouseDelayMs)};
}

InputPlan PlanKeyPress(TranslatedKey key, ModifierKeys modifiers, int32_t keyDelayMs) {
  const bool altAlone = modifiers == kAlt;
  const uint32_t downMessage = altAlone ? wm::kSysKeyDown : wm::kKeyDown;
  const uint32_t upMessage = altAlone ? wm::kSysKeyUp : wm::kKeyUp;
  const uint8_t vk = uint8_t(key.vk);

  KeyStateTable table{};
  for (const ModifierRow& row : kModifiers) {
    if (modifiers & row.bit) {
      for (uint8_t k : row.keys) table[k] = kDown;
    }
  }
  table[vk] = kDown;
  InputPlan plan{Install(table)};
  plan.push_back(Post(downMessage, key.vk, KeyLParam(key.scan, modifiers, false)));
  plan.push_back(Pause(keyDelayMs));
  // Up with the modifiers still held (the key may itself be one of them:
  // its own entry is up from here on), then everything released.
  table[vk] = 0;
  plan.push_back(Install(table));
  plan.push_back(Post(upMessage, key.vk, KeyLParam(key.scan, modifiers, true)));
  plan.push_back(Pause(keyDelayMs));
  table.fill(0);
  plan.push_back(Install(table));
  return plan;
}

}  // namespace lumo
