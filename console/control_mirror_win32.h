// Keeps the options model in step with the console's controls, so that any
// thread reads the player's choices from the model without waking the
// user-interface thread (reading a control from a worker thread sends it a
// message, under Wine about half a millisecond of server round trips each
// time, and the routines read options many times a second), and shows in a
// control a value written to the model.
//
// Each control is subclassed, and after any message that sets its check,
// selection or text (the model's, a test's, or the control's own on a click)
// the control is read again into its option's slot, and its text (a
// caption, a label) into a copy of its own; the parent's notifications
// (BN_CLICKED, CBN_SELCHANGE, EN_CHANGE, ...) read it again too, for changes
// a control makes without such a message.
#pragma once

#include <windows.h>

#include <vector>

#include "console/console_layout.h"
#include "console/options_model.h"

namespace lumo {

class ControlMirror {
 public:
  ControlMirror() = default;
  ControlMirror(const ControlMirror&) = delete;
  ControlMirror& operator=(const ControlMirror&) = delete;

  // On the user-interface thread, once the controls exist: controls[i] is
  // the control of ConsoleControls()[i]; those bound to an option are kept
  // in the model from now on, and every control's text here. A null control
  // is left out.
  void Watch(const HWND* controls, size_t count, OptionsModel& options);
  // On the user-interface thread, for a notification from one of the
  // controls: reads it again, and all check boxes and radio buttons after a
  // click (a radio button's click unchecks the others of its group).
  void Notified(HWND control, WORD code);

  // Any thread: puts a value into the control bound to the slot (without
  // firing its click handler), which reads it back into the model.
  void Show(int slot, const OptionValue& value);
  // Any thread: the text of the control at that place of the layout, as it
  // was last read (empty for a control left out).
  std::string Text(size_t index);

 private:
  struct Bound {
    HWND control = nullptr;
    ControlKind kind = ControlKind::Label;
    int slot = -1;
    WNDPROC original = nullptr;
  };
  static LRESULT CALLBACK WatchedProc(HWND control, UINT message, WPARAM w, LPARAM l);
  int IndexOf(HWND control) const;
  void Refresh(const Bound& bound);

  OptionsModel* options_ = nullptr;
  std::vector<Bound> bound_;    // one per layout control; fixed by Watch
  std::vector<int> slotIndex_;  // the place in bound_ of each slot, -1 when unbound
  PlainLock textLock_;
  std::vector<std::wstring> texts_;  // by place in bound_
};

}  // namespace lumo
