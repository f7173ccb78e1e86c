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

void ControlMirror::Watch(const HWND* controls, size_t count, OptionsModel& options) {
  options_ = &options;
  const auto& defs = ConsoleControls();
  const size_t n = count < defs.size() ? count : defs.size();
  slotIndex_.assign(OptionBindings().size(), -1);
  bound_.assign(n, Bound());
  texts_.assign(n, std::wstring());
  for (size_t i = 0; i < n; ++i) {
    if (controls[i] == nullptr) continue;
    const int slot = OptionSlotOf(defs[i].name);
    if (slot >= 0) slotIndex_[static_cast<size_t>(slot)] = static_cast<int>(i);
    bound_[i] = Bound{controls[i], defs[i].kind, slot, nullptr};
  }
  for (Bound& b : bound_) {
    if (b.control == nullptr) continue;
    // Standard controls leave their user data to the program.
    SetWindowLongPtrW(b.control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    b.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(b.control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedProc)));
    Refresh(b);
  }
}

void ControlMirror::Notified(HWND control, WORD code) {
  const int index = IndexOf(control);
  if (index < 0) return;
  const Bound& b = bound_[static_cast<size_t>(index)];
  Refresh(b);
  if (code == BN_CLICKED && IsCheckable(b.kind)) {
    for (const Bound& other : bound_) {
      if (other.control != nullptr && IsCheckable(other.kind)) Refresh(other);
    }
  }
}

int ControlMirror::IndexOf(HWND control) const {
  if (control == nullptr) return -1;
  for (size_t i = 0; i < bound_.size(); ++i) {
    if (bound_[i].control == control) return static_cast<int>(i);
  }
  return -1;
}

void ControlMirror::Refresh(const Bound& b) {
  HWND control = b.control;
  if (control == nullptr || options_ == nullptr) return;
  std::wstring text = WindowText(control);
  if (b.slot >= 0) {
    OptionValue value;
    switch (b.kind) {
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        value.checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        break;
      case ControlKind::Combo:
        value.index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
        break;
      default: value.text = Narrow(text); break;
    }
    options_->Update(b.slot, value);
  }
  const size_t index = static_cast<size_t>(&b - bound_.data());
  LockHold hold(textLock_);
  texts_[index].swap(text);
}

std::string ControlMirror::Text(size_t index) {
  std::wstring text;
  {
    LockHold hold(textLock_);
    if (index < texts_.size()) text = texts_[index];
  }
  return Narrow(text);
}

void ControlMirror::Show(int slot, const OptionValue& value) {
  if (slot < 0 || static_cast<size_t>(slot) >= slotIndex_.size()) return;
  const int index = slotIndex_[static_cast<size_t>(slot)];
  if (index < 0) return;
  const Bound& b = bound_[static_cast<size_t>(index)];
  HWND c = b.control;
  switch (b.kind) {
    case ControlKind::CheckBox:
      SendMessageW(c, BM_SETCHECK, value.checked ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ControlKind::Radio: {
      // Checking an automatic radio button unchecks the rest of its group
      // (the common controls 6 button does so even for BM_SETCHECK), but
      // every radio button keeps the state it is given, both of a pair
      // included. So it is set as a plain radio button and made automatic
      // again.
      const WPARAM state = value.checked ? BST_CHECKED : BST_UNCHECKED;
      const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(c, GWL_STYLE));
      if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        SendMessageW(c, BM_SETSTYLE, (style & ~BS_TYPEMASK) | BS_RADIOBUTTON, FALSE);
        SendMessageW(c, BM_SETCHECK, state, 0);
        SendMessageW(c, BM_SETSTYLE, style, TRUE);
      } else {
        SendMessageW(c, BM_SETCHECK, state, 0);
      }
      break;
    }
    case ControlKind::Combo:
      // -1 clears the selection.
      SendMessageW(c, CB_SETCURSEL, static_cast<WPARAM>(value.index < 0 ? -1 : value.index), 0);
      break;
    default: {
      std::wstring wide = Widen(value.text);
      SendMessageW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
      break;
    }
  }
}

LRESULT CALLBACK ControlMirror::WatchedProc(HWND control, UINT message, WPARAM w, LPARAM l) {
  auto* mirror = reinterpret_cast<ControlMirror*>(GetWindowLongPtrW(control, GWLP_USERDATA));
  const int index = mirror ? mirror->IndexOf(control) : -1;
  if (index < 0) return DefWindowProcW(control, message, w, l);
  const Bound& b = mirror->bound_[static_cast<size_t>(index)];
  const WNDPROC original = b.original;
  if (message == WM_NCDESTROY) {
    // The model keeps the last value.
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    return CallWindowProcW(original, control, message, w, l);
  }
  const LRESULT result = CallWindowProcW(original, control, message, w, l);
  if (MayChangeState(message)) mirror->Refresh(b);
  return result;
}

}  // namespace lumo
