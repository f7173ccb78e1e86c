// Key codes of the input device and their translation into the virtual-key
// code and scan code that a posted key message carries.
#pragma once

#include <cstdint>

namespace lumo {

// A virtual-key code when greater than 0; 0 or a negative number names a key
// by its scan code (the absolute value, low 8 bits).
using KeyCode = int32_t;

// The device's own codes for the keypad's navigation keys with Num Lock off,
// where no virtual key of their own exists.
constexpr KeyCode kKeypadEnter = 14;
constexpr KeyCode kKeypadInsert = 58;
constexpr KeyCode kKeypadDelete = 59;
constexpr KeyCode kKeypadPageUp = 60;
constexpr KeyCode kKeypadEnd = 61;
constexpr KeyCode kKeypadHome = 62;
constexpr KeyCode kKeypadLeft = 137;
constexpr KeyCode kKeypadUp = 138;
constexpr KeyCode kKeypadRight = 139;
constexpr KeyCode kKeypadDown = 140;

struct TranslatedKey {
  uint32_t vk = 0;    // wParam of the key message
  uint32_t scan = 0;  // 0x80 set for an extended key
};

// The keyboard layout's own mapping, used for every key the tables below do
// not name (MapVirtualKeyA on Windows).
using KeyMapFunction = uint32_t (*)(uint32_t);

// vkToScan maps a virtual key to its scan code; scanToVk a 7-bit scan code to
// its virtual key.
TranslatedKey TranslateKey(KeyCode key, KeyMapFunction vkToScan, KeyMapFunction scanToVk);

}  // namespace lumo
