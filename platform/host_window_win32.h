// The host browser's main window and the start window, recorded by start-up
// and read by the console (which follows the host and hides the start window).
#pragma once

#include <windows.h>

#include <atomic>

namespace lumo {

// The host browser's main window, found once at start-up; null until then.
extern std::atomic<HWND> HostWindow;
// The busy window shown while the host wait runs.
extern std::atomic<HWND> StartWindow;

}  // namespace lumo
