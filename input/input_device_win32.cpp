#include "input/input_device_win32.h"

#include <vector>

#include "input/thread_input_win32.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

static_assert(wm::kKeyDown == WM_KEYDOWN && wm::kKeyUp == WM_KEYUP &&
                  wm::kSysKeyDown == WM_SYSKEYDOWN && wm::kSysKeyUp == WM_SYSKEYUP,
              "key messages");
static_assert(wm::kMouseMove == WM_MOUSEMOVE && wm::kLButtonDown == WM_LBUTTONDOWN &&
                  wm::kLButtonUp == WM_LBUTTONUP && wm::kLButtonDblClk == WM_LBUTTONDBLCLK,
              "mouse messages");
static_assert(sizeof(MessageParam) == sizeof(WPARAM) && sizeof(MessageParam) == sizeof(LPARAM),
              "message parameters stay pointer-sized");

InputDevice xpInputDevice;
InputDevice win7InputDevice;

namespace {

uint32_t LayoutVkToScan(uint32_t vk) { return MapVirtualKeyA(vk, MAPVK_VK_TO_VSC); }
uint32_t LayoutScanToVk(uint32_t scan) { return MapVirtualKeyA(scan, MAPVK_VSC_TO_VK); }

// Attach to the window's thread, run the plan, detach. With window 0 there is
// no thread to join and the messages go to the calling thread's own queue.
void Run(HWND window, const InputPlan& plan) {
  uint32_t thread = window ? uint32_t(GetWindowThreadProcessId(window, nullptr)) : 0;
  attach_input(kCallingThread, thread, true);
  for (const InputStep& step : plan) {
    switch (step.kind) {
      case InputStep::Kind::kInstallKeyState: {
        KeyStateTable table = step.keyState;
        SetKeyboardState(table.data());
        break;
      }
      case InputStep::Kind::kPost:
        for (uint32_t i = 0; i < step.repeat; ++i) {
          PostMessageA(window, step.message, WPARAM(step.wParam), LPARAM(step.lParam));
        }
        break;
      case InputStep::Kind::kPause:
        pause(step.pauseMs, 1);
        break;
    }
  }
  attach_input(kCallingThread, thread, false);
}

}  // namespace

void InputDevice::Click(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kClick, point, modifiers, mouseDelayMs_));
}

void InputDevice::DoubleClick(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kDoubleClick, point, modifiers, mouseDelayMs_));
}

void InputDevice::LeftDown(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kLeftDown, point, modifiers, mouseDelayMs_));
}

void InputDevice::LeftUp(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kLeftUp, point, modifiers, mouseDelayMs_));
}

void InputDevice::MouseMove(HWND window, ClientPoint point, uint32_t state) const {
  Run(window, PlanMouseMove(point, state, mouseDelayMs_));
}

void InputDevice::KeyPress(HWND window, KeyCode key, ModifierKeys modifiers) const {
  TranslatedKey translated = TranslateKey(key, LayoutVkToScan, LayoutScanToVk);
  Run(window, PlanKeyPress(translated, modifiers, keyDelayMs_));
}

void InputDevice::SendText(HWND window, const std::string& text) const {
  for (wchar_t unit : WidenAnsi(text)) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_IME_CHAR, WPARAM(unit), 1, SMTO_ABORTIFHUNG, 128, &result);
  }
}

}  // namespace lumo
