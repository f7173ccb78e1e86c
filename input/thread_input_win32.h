// Joining thread input, pausing without freezing the user-interface thread,
// sleeping, and bringing a window forward with the keyboard focus.
#pragma once

#include <windows.h>

#include <cstdint>

namespace lumo {

// In a thread argument: the calling thread.
constexpr uint32_t kCallingThread = 0xFFFFFFFF;

// Joins (attach) or separates the two threads' input. False, with nothing
// done, when either thread is 0 or both are the same thread.
bool attach_input(uint32_t from_thread, uint32_t to_thread, bool attach);

// Gives up the rest of the time slice at idle priority.
void yield_slice();

// Waits ms milliseconds when use_ms is 1, else 2 ms. On the user-interface
// thread messages keep flowing during the wait; pending messages are handled
// once afterwards on every thread.
void pause(int32_t ms, int32_t use_ms);

// Suspends the calling thread; -1 means for ever.
void sleep_for(int32_t ms);

// Sets the keyboard focus to window, joining its thread's input for the call
// when the window belongs to another process; the previous focus window.
HWND focus_window(HWND window);

// Brings window to the front with the focus; the window that had the keyboard
// focus before, or 0 when nothing was done.
HWND activate_window(HWND window);

}  // namespace lumo
