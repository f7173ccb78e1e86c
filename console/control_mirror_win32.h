// A copy of the console controls' states that any thread reads without
// waking the user-interface thread. Reading a control from a worker thread
// sends it a message, which the user-interface thread must wake up to answer
// (under Wine about half a millisecond of server round trips each time), and
// the routines read check boxes, combo boxes and edits many times a second.
//
// The copy is kept on the user-interface thread wherever a control's state
// changes: each watched control is subclassed, and after any message that
// sets its check, selection or text (ours, the settings file's, a test's, or
// the control's own on a click) the control is read again; the parent's
// notifications (BN_CLICKED, CBN_SELCHANGE, EN_CHANGE, ...) read every
// control again, for changes a control makes without such a message.
// Readers on the user-interface thread itself read the control directly.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "console/console_layout.h"

namespace lumo {

class ControlMirror {
 public:
  ControlMirror();
  ~ControlMirror();
  ControlMirror(const ControlMirror&) = delete;
  ControlMirror& operator=(const ControlMirror&) = delete;

  // On the user-interface thread, once the controls exist: the mirror keeps
  // the states of controls[i] (of the kind ConsoleControls()[i] defines)
  // from now on. A null control is left out.
  void Watch(const HWND* controls, size_t count);
  // On the user-interface thread, for a notification from one of the
  // controls: reads it again, and all check boxes and radio buttons after a
  // click (a radio button's click unchecks the others of its group).
  void Notified(HWND control, WORD code);

  // Any thread. The index is the control's place in the list given to Watch;
  // the answers are those the control itself gives (an index that is not
  // watched, or a control already destroyed, answers as a missing window).
  bool IsChecked(size_t index);
  int ComboIndex(size_t index);
  std::string Text(size_t index);

 private:
  struct State {
    HWND control = nullptr;
    ControlKind kind = ControlKind::Label;
    WNDPROC original = nullptr;
    bool checked = false;
    int comboIndex = 0;
    std::wstring text;
  };
  static LRESULT CALLBACK WatchedProc(HWND control, UINT message, WPARAM w, LPARAM l);
  bool OnOwnThread() const { return GetCurrentThreadId() == thread_; }
  int IndexOf(HWND control) const;
  void Refresh(size_t index);
  void Forget(size_t index);

  CRITICAL_SECTION lock_;
  DWORD thread_ = 0;
  std::vector<State> states_;  // sized by Watch, before any other thread reads
};

}  // namespace lumo
