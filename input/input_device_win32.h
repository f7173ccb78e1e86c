// The background mouse and keyboard: posts input messages straight to a
// window so that its owner can stay behind other windows and the real cursor
// never moves. The object holds no window; every operation names its target.
// It has the operations the game seam plays with, nothing more.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "input/input_plan.h"
#include "input/key_tables.h"

namespace lumo {

class InputDevice {
 public:
  // The pauses after each mouse message and after each key message; below
  // 1 ms means the default.
  constexpr explicit InputDevice(int32_t mouseDelayMs = kDefaultDelayMs,
                                 int32_t keyDelayMs = kDefaultDelayMs)
      : mouseDelayMs_(NormalizedDelay(mouseDelayMs)),
        keyDelayMs_(NormalizedDelay(keyDelayMs)) {}

  void Click(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void DoubleClick(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void LeftDown(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void LeftUp(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  // A posted mouse move with the button and key state bits `state`.
  void MouseMove(HWND window, ClientPoint point, uint32_t state) const;
  void KeyPress(HWND window, KeyCode key, ModifierKeys modifiers) const;
  // Sends `text` (in the system code page) as IME characters, one UTF-16
  // unit each.
  void SendText(HWND window, const std::string& text) const;

 private:
  int32_t mouseDelayMs_;
  int32_t keyDelayMs_;
};

// One device per console variant, alive from process start to exit.
extern InputDevice xpInputDevice;
extern InputDevice win7InputDevice;

}  // namespace lumo
