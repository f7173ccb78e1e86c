#include "input/input_device_win32.h"

#include <vector>

#include "input/thread_input_win32.h"

namespace lumo {

static_assert(wm::kKeyDown == WM_KEYDOWN && wm::kKeyUp == WM_KEYUP &&
                  wm::kSysKeyDown == WM_SYSKEYDOWN && wm::kSysKeyUp == WM_SYSKEYUP,
              "key messages");
static_assert(wm::kMouseMove == WM_MOUSEMOVE && wm::kLButtonDown == WM_LBUTTONDOWN &&
                  wm::kLButtonUp == WM_LBUTTONUP && wm::kLButtonDblClk == WM_LBUTTONDBLCLK &&
                  wm::kRButtonDown == WM_RBUTTONDOWN && wm::kRButtonUp == WM_RBUTTONUP &&
                  wm::kRButtonDblClk == WM_RBUTTONDBLCLK && wm::kMButtonDown == WM_MBUTTONDOWN &&
                  wm::kMButtonUp == WM_MBUTTONUP && wm::kMButtonDblClk == WM_MBUTTONDBLCLK &&
                  wm::kMouseWheel == WM_MOUSEWHEEL,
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

std::wstring FromSystemCodePage(const std::string& text) {
  if (text.empty()) return std::wstring();
  int units = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring out(size_t(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &out[0], units);
  return out;
}

bool PutOnClipboard(const std::wstring& text) {
  size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return false;
  void* target = GlobalLock(memory);
  if (!target) {
    GlobalFree(memory);
    return false;
  }
  CopyMemory(target, text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return false;
  }
  bool placed = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!placed) GlobalFree(memory);  // the clipboard owns it only once placed
  return placed;
}

}  // namespace

ClientPoint InputDevice::get_cursor_pos(HWND window) const {
  POINT p = {};
  GetCursorPos(&p);
  if (window) ScreenToClient(window, &p);
  return {int32_t(p.x), int32_t(p.y)};
}

void InputDevice::move_cursor(HWND window, ClientPoint point) const {
  if (window) {
    mouse_move(window, point, 0);
  } else {
    SetCursorPos(point.x, point.y);
  }
}

void InputDevice::wheel(HWND window, int32_t amount, uint32_t state) const {
  POINT cursor = {};
  GetCursorPos(&cursor);
  Run(window, PlanWheel(amount, state, cursor.x, cursor.y));
}

void InputDevice::mouse_move(HWND window, ClientPoint point, uint32_t state) const {
  Run(window, PlanMouseMove(point, state, mouse_delay_ms));
}

void InputDevice::left_down(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kLeftDown, point, modifiers, mouse_delay_ms));
}

void InputDevice::left_up(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kLeftUp, point, modifiers, mouse_delay_ms));
}

void InputDevice::click(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kClick, point, modifiers, mouse_delay_ms));
}

void InputDevice::double_click(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kDoubleClick, point, modifiers, mouse_delay_ms));
}

void InputDevice::right_down(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kRightDown, point, modifiers, mouse_delay_ms));
}

void InputDevice::right_up(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kRightUp, point, modifiers, mouse_delay_ms));
}

void InputDevice::right_click(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kRightClick, point, modifiers, mouse_delay_ms));
}

void InputDevice::right_double_click(HWND window, ClientPoint point,
                                     ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kRightDoubleClick, point, modifiers, mouse_delay_ms));
}

void InputDevice::middle_down(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kMiddleDown, point, modifiers, mouse_delay_ms));
}

void InputDevice::middle_up(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kMiddleUp, point, modifiers, mouse_delay_ms));
}

void InputDevice::middle_click(HWND window, ClientPoint point, ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kMiddleClick, point, modifiers, mouse_delay_ms));
}

void InputDevice::middle_double_click(HWND window, ClientPoint point,
                                      ModifierKeys modifiers) const {
  Run(window, PlanMouse(MouseOperation::kMiddleDoubleClick, point, modifiers, mouse_delay_ms));
}

void InputDevice::key_down(HWND window, KeyCode key, ModifierKeys modifiers) const {
  TranslatedKey translated = TranslateKey(key, LayoutVkToScan, LayoutScanToVk);
  Run(window, PlanKey(KeyOperation::kDown, translated, modifiers, key_delay_ms));
}

void InputDevice::key_up(HWND window, KeyCode key, ModifierKeys modifiers) const {
  TranslatedKey translated = TranslateKey(key, LayoutVkToScan, LayoutScanToVk);
  Run(window, PlanKey(KeyOperation::kUp, translated, modifiers, key_delay_ms));
}

void InputDevice::key_press(HWND window, KeyCode key, ModifierKeys modifiers) const {
  TranslatedKey translated = TranslateKey(key, LayoutVkToScan, LayoutScanToVk);
  Run(window, PlanKey(KeyOperation::kPress, translated, modifiers, key_delay_ms));
}

void InputDevice::paste_text(HWND window, const std::string& text, int32_t select_all) const {
  if (!IsWindow(window)) return;
  // Pasting after a failed copy would hand the window whatever the user had
  // on the clipboard.
  if (!PutOnClipboard(FromSystemCodePage(text))) return;
  if (select_all != 0) PostMessageA(window, EM_SETSEL, 0, LPARAM(-1));
  PostMessageA(window, WM_PASTE, 0, 0);
}

void InputDevice::send_text(HWND window, const std::string& text) const {
  for (wchar_t unit : FromSystemCodePage(text)) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_IME_CHAR, WPARAM(unit), 1, SMTO_ABORTIFHUNG, 128, &result);
  }
}

}  // namespace lumo
