// The background mouse and keyboard: posts input messages straight to a
// window so that its owner can stay behind other windows and the real cursor
// never moves. The object holds no window; every operation names its target.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "input/input_plan.h"
#include "input/key_tables.h"

namespace lumo {

class InputDevice {
 public:
  // Operations in the order of the object's method table.
  void reserved() const {}
  void set_mouse_delay(int32_t ms) { mouse_delay_ms = NormalizedDelay(ms); }
  void set_key_delay(int32_t ms) { key_delay_ms = NormalizedDelay(ms); }
  // The real cursor, in window's client coordinates unless window is 0.
  ClientPoint get_cursor_pos(HWND window) const;
  // Window 0 moves the real cursor; otherwise a posted mouse move.
  void move_cursor(HWND window, ClientPoint point) const;
  void wheel(HWND window, int32_t amount, uint32_t state) const;
  void mouse_move(HWND window, ClientPoint point, uint32_t state) const;
  void left_down(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void left_up(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void click(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void double_click(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void right_down(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void right_up(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void right_click(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void right_double_click(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void middle_down(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void middle_up(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void middle_click(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void middle_double_click(HWND window, ClientPoint point, ModifierKeys modifiers) const;
  void key_down(HWND window, KeyCode key, ModifierKeys modifiers) const;
  void key_up(HWND window, KeyCode key, ModifierKeys modifiers) const;
  void key_press(HWND window, KeyCode key, ModifierKeys modifiers) const;
  // text is in the system code page.
  void paste_text(HWND window, const std::string& text, int32_t select_all) const;
  void send_text(HWND window, const std::string& text) const;

  // Pause after each mouse message of the single-message and click operations.
  int32_t mouse_delay_ms = kDefaultDelayMs;
  // Pause after each key message.
  int32_t key_delay_ms = kDefaultDelayMs;
};

// One device per console variant, alive from process start to exit.
extern InputDevice xpInputDevice;
extern InputDevice win7InputDevice;

}  // namespace lumo
