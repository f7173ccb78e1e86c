#include "console/control_mirror_win32.h"

#include "platform/text_conversion_win32.h"

namespace lumo {

namespace {

bool IsCheckable(ControlKind kind) {
  return kind == ControlKind::CheckBox || kind == ControlKind::Radio;
}

// Messages after which a control may hold another check, selection or text.
// Clicks and keys are here too: a control changes its own state on them,
// and not always through a message of its own.
bool MayChangeState(UINT message) {
  switch (message) {
    case BM_SETCHECK:
    case BM_CLICK:
    case WM_SETTEXT:
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
    case CB_RESETCONTENT:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case EM_REPLACESEL:
    case EM_UNDO:
    case WM_UNDO:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
      return true;
  }
  return false;
}

std::wstring WindowText(HWND control) {
  const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  const int n = static_cast<int>(SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                              reinterpret_cast<LPARAM>(&text[0])));
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

}  // namespace

ControlMirror::ControlMirror() { InitializeCriticalSection(&lock_); }

ControlMirror::~ControlMirror() { DeleteCriticalSection(&lock_); }

void ControlMirror::Watch(const HWND* controls, size_t count) {
  thread_ = GetCurrentThreadId();
  const auto& defs = ConsoleControls();
  EnterCriticalSection(&lock_);
  states_.assign(count, State());
  for (size_t i = 0; i < count && i < defs.size(); ++i) {
    states_[i].control = controls[i];
    states_[i].kind = defs[i].kind;
  }
  LeaveCriticalSection(&lock_);
  for (size_t i = 0; i < count && i < defs.size(); ++i) {
    HWND control = controls[i];
    if (control == nullptr) continue;
    // Standard controls leave their user data to the program.
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    states_[i].original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedProc)));
    Refresh(i);
  }
}

void ControlMirror::Notified(HWND control, WORD code) {
  const int index = IndexOf(control);
  if (index < 0) return;
  Refresh(static_cast<size_t>(index));
  if (code == BN_CLICKED && IsCheckable(states_[static_cast<size_t>(index)].kind)) {
    for (size_t i = 0; i < states_.size(); ++i) {
      if (states_[i].control != nullptr && IsCheckable(states_[i].kind)) Refresh(i);
    }
  }
}

int ControlMirror::IndexOf(HWND control) const {
  if (control == nullptr) return -1;
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].control == control) return static_cast<int>(i);
  }
  return -1;
}

void ControlMirror::Refresh(size_t index) {
  State& state = states_[index];
  HWND control = state.control;
  const bool checked =
      IsCheckable(state.kind) && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const int comboIndex = state.kind == ControlKind::Combo
                             ? static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0))
                             : 0;
  std::wstring text = WindowText(control);
  EnterCriticalSection(&lock_);
  state.checked = checked;
  state.comboIndex = comboIndex;
  state.text.swap(text);
  LeaveCriticalSection(&lock_);
}

void ControlMirror::Forget(size_t index) {
  EnterCriticalSection(&lock_);
  State& state = states_[index];
  state.control = nullptr;
  state.checked = false;
  state.comboIndex = 0;
  state.text.clear();
  LeaveCriticalSection(&lock_);
}

LRESULT CALLBACK ControlMirror::WatchedProc(HWND control, UINT message, WPARAM w, LPARAM l) {
  auto* mirror = reinterpret_cast<ControlMirror*>(GetWindowLongPtrW(control, GWLP_USERDATA));
  const int index = mirror ? mirror->IndexOf(control) : -1;
  if (index < 0) return DefWindowProcW(control, message, w, l);
  const WNDPROC original = mirror->states_[static_cast<size_t>(index)].original;
  if (message == WM_NCDESTROY) {
    mirror->Forget(static_cast<size_t>(index));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    return CallWindowProcW(original, control, message, w, l);
  }
  const LRESULT result = CallWindowProcW(original, control, message, w, l);
  if (MayChangeState(message)) mirror->Refresh(static_cast<size_t>(index));
  return result;
}

bool ControlMirror::IsChecked(size_t index) {
  if (OnOwnThread()) {
    HWND control = index < states_.size() ? states_[index].control : nullptr;
    return control != nullptr && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  EnterCriticalSection(&lock_);
  const bool checked = index < states_.size() && states_[index].checked;
  LeaveCriticalSection(&lock_);
  return checked;
}

int ControlMirror::ComboIndex(size_t index) {
  if (OnOwnThread()) {
    HWND control = index < states_.size() ? states_[index].control : nullptr;
    return control != nullptr ? static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)) : 0;
  }
  EnterCriticalSection(&lock_);
  const int comboIndex = index < states_.size() ? states_[index].comboIndex : 0;
  LeaveCriticalSection(&lock_);
  return comboIndex;
}

std::string ControlMirror::Text(size_t index) {
  if (OnOwnThread()) {
    HWND control = index < states_.size() ? states_[index].control : nullptr;
    return control != nullptr ? Narrow(WindowText(control)) : std::string();
  }
  std::wstring text;
  EnterCriticalSection(&lock_);
  if (index < states_.size()) text = states_[index].text;
  LeaveCriticalSection(&lock_);
  return Narrow(text);
}

}  // namespace lumo
