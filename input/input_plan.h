// What each operation of the input device does to the game window, as a plan
// of steps: install a key-state table, post a message, pause. The Win32 layer
// attaches to the window's thread, runs the plan and detaches; everything
// about message numbers, parameters, key states and pauses is decided here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/key_tables.h"

namespace lumo {

// Window messages the device posts (the Win32 values, checked there).
namespace wm {
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kSysKeyUp = 0x0105;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
}  // namespace wm

// A point in the target window's client coordinates.
struct ClientPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Bit set: 1 Alt, 2 Ctrl, 4 Shift.
using ModifierKeys = uint32_t;
constexpr ModifierKeys kAlt = 1;
constexpr ModifierKeys kCtrl = 2;
constexpr ModifierKeys kShift = 4;

// Mouse-button bits of the state step (a mouse move may carry the right or
// middle button as held).
constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kRightButton = 2;
constexpr uint32_t kMiddleButton = 4;

// One byte per virtual-key code: 0x80 down, 0x81 down and toggled.
using KeyStateTable = std::array<uint8_t, 256>;

// Message parameters are pointer-sized in every build.
using MessageParam = uintptr_t;

constexpr int32_t kDefaultDelayMs = 16;

// The device's delays: anything below 1 ms means the default.
constexpr int32_t NormalizedDelay(int32_t ms) { return ms >= 1 ? ms : kDefaultDelayMs; }

// Part of the pause helper: the wait is ms only when use_ms is 1, else 2 ms.
constexpr int32_t PauseLength(int32_t ms, int32_t use_ms) { return use_ms == 1 ? ms : 2; }

struct InputStep {
  enum class Kind : uint8_t { kInstallKeyState, kPost, kPause };
  Kind kind = Kind::kPause;
  // kPost: the message, posted repeat times.
  uint32_t message = 0;
  MessageParam wParam = 0;
  MessageParam lParam = 0;
  uint32_t repeat = 1;
  // kPause
  int32_t pauseMs = 0;
  // kInstallKeyState
  KeyStateTable keyState{};
};

using InputPlan = std::vector<InputStep>;

// Mouse lParam: x in the low word, y in the high word, each as the 16-bit
// value the receiver reads back (negative coordinates keep the other word).
MessageParam MouseLParam(int32_t x, int32_t y);

// The state step of every mouse message: a fresh table with the held buttons
// and modifiers marked down-and-toggled and Num Lock on; returns the wParam.
MessageParam MouseState(uint32_t buttons, ModifierKeys modifiers, KeyStateTable& table);

// Key lParam: repeat count 1, the scan code's low 7 bits, the extended bit for
// a scan code with 0x80, the context bit for Alt alone, and for key-up the
// previous-state and transition bits.
MessageParam KeyLParam(uint32_t scan, ModifierKeys modifiers, bool keyUp);

// The left-button operations of the device.
enum class MouseOperation {
  kLeftDown,
  kLeftUp,
  kClick,
  kDoubleClick,
};

// A button operation at a point; pauses marked "mouse delay" take mouseDelayMs.
InputPlan PlanMouse(MouseOperation operation, ClientPoint point, ModifierKeys modifiers,
                    int32_t mouseDelayMs);

// state: 8 left held, 16 right held, 1 Alt, 2 Ctrl.
InputPlan PlanMouseMove(ClientPoint point, uint32_t state, int32_t mouseDelayMs);

// A key pressed and released with `modifiers` held, each message followed by
// keyDelayMs.
InputPlan PlanKeyPress(TranslatedKey key, ModifierKeys modifiers, int32_t keyDelayMs);

}  // namespace lumo
