// Starting a thread that nobody joins, through the Win32 API. The assistant
// starts its threads this way rather than with std::thread, so that the
// release needs no POSIX-threads runtime, whose import of GetTickCount64
// keeps Windows XP from loading the program.
#pragma once

#include <functional>

namespace lumo {

// Runs work in a new thread; false (and nothing run) when no thread could
// be created.
bool StartDetachedThread(std::function<void()> work);

}  // namespace lumo
