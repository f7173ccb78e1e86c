#include "input/thread_input_win32.h"

#include "input/input_plan.h"
#include "platform/process_state.h"
#include "platform/window_answers_win32.h"

namespace lumo {
namespace {

uint32_t Resolve(uint32_t thread) {
  return thread == kCallingThread ? uint32_t(GetCurrentThreadId()) : thread;
}

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// QS_ALLINPUT as every supported system knows it (without the raw-input bit
// that older systems reject) plus QS_ALLPOSTMESSAGE.
constexpr DWORD kPauseWakeMask = 0x1FF;

}  // namespace

bool attach_input(uint32_t from_thread, uint32_t to_thread, bool attach) {
  uint32_t from = Resolve(from_thread);
  uint32_t to = Resolve(to_thread);
  if (from == 0 || to == 0 || from == to) return false;
  return AttachThreadInput(from, to, attach ? TRUE : FALSE) != FALSE;
}

void yield_slice() {
  HANDLE self = GetCurrentThread();
  int priority = GetThreadPriority(self);
  if (priority == THREAD_PRIORITY_ERROR_RETURN) {
    SwitchToThread();
    return;
  }
  SetThreadPriority(self, THREAD_PRIORITY_IDLE);
  SwitchToThread();
  SetThreadPriority(self, priority);
}

void pause(int32_t ms, int32_t use_ms) {
  yield_slice();
  int32_t wait = PauseLength(ms, use_ms);
  if (GetCurrentThreadId() == UiThreadId.load(std::memory_order_relaxed)) {
    HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (!timer) {
      sleep_for(wait);
    } else {
      LARGE_INTEGER due;
      due.QuadPart = -int64_t(wait) * 10000;  // relative, in 100 ns units
      if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        for (;;) {
          DWORD result = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, kPauseWakeMask);
          if (result == WAIT_OBJECT_0 + 1) {
            ProcessPendingMessages();
            continue;
          }
          break;  // the timer fired, or the wait itself failed (no busy loop)
        }
      }
      CloseHandle(timer);
    }
  } else {
    sleep_for(wait);
  }
  ProcessPendingMessages();
}

void sleep_for(int32_t ms) {
  if (ms == -1) {
    Sleep(INFINITE);
  } else {
    // Other negative lengths would read as ~49 days; they mean no wait.
    Sleep(ms > 0 ? DWORD(ms) : 0);
  }
}

HWND focus_window(HWND window) {
  DWORD process = 0;
  uint32_t thread = GetWindowThreadProcessId(window, &process);
  bool attached = false;
  if (process != ownProcessId.load(std::memory_order_relaxed)) {
    attached = attach_input(thread, kCallingThread, true);
  }
  HWND previous = SetFocus(window);
  if (attached) attach_input(thread, kCallingThread, false);
  return previous;
}

HWND activate_window(HWND window) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window, &placement)) return nullptr;

  // The record's size differs between the two widths (48 bytes in 32-bit).
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof gui;
  HWND focus = nullptr;
  if (GetGUIThreadInfo(0, &gui)) focus = gui.hwndFocus;
  if (focus == window) return nullptr;
  // Showing a window of another thread waits until that thread handles the
  // request: a hung game would hold the calling routine for as long as it
  // hangs. It could not take the focus anyway.
  if (!WindowAnswers(window)) return nullptr;

  SwitchToThisWindow(window, TRUE);
  focus_window(window);
  SetForegroundWindow(window);
  pause(4, 1);
  return focus;
}

}  // namespace lumo
