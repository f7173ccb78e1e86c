// The assistant's message box.
#pragma once

#include <windows.h>

#include <string>

namespace lumo {

// A message box, with a time-out where the system offers one (timeoutMs <= 0:
// none). The answer is the system's button code minus one: OK 0, Cancel 1,
// Abort 2, Retry 3, Ignore 4, Yes 5, No 6.
int ShowMessageBox(const std::string& text, unsigned style, const std::string& title = "",
                   HWND owner = nullptr, int timeoutMs = 0);

}  // namespace lumo
