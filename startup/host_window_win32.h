// Start-up's shared services and values: the window finder, the message box,
// the host browser's main window and the start window.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

namespace lumo {

// Product text is UTF-8; the W calls take UTF-16.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// The host browser's main window, found once at start-up; null until then.
extern std::atomic<HWND> HostWindow;
// Lookups made by the host wait; never reset.
extern std::atomic<int> hostTries;
// The busy window shown while the host wait runs.
extern std::atomic<HWND> StartWindow;

// The first direct child of parent (the desktop when null) after after (from
// the first child when null) whose class name equals classPattern exactly and
// whose title matches titlePattern (contained, ignoring letter case, when
// contains is set; otherwise equal). Empty patterns match every window.
HWND FindChildWindow(HWND parent, HWND after, const std::string& classPattern,
                     const std::string& titlePattern, bool contains);

// A message box, with a time-out where the system offers one (timeoutMs <= 0:
// none). The answer is the system's button code minus one: OK 0, Cancel 1,
// Abort 2, Retry 3, Ignore 4, Yes 5, No 6.
int ShowMessageBox(const std::string& text, unsigned style, const std::string& title = "",
                   HWND owner = nullptr, int timeoutMs = 0);

}  // namespace lumo
