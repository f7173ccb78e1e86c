// The start-up sequence on Windows: the start window with its busy picture,
// the wait for the host browser, the host-missing question and the console.
#pragma once

#include <windows.h>

#include <atomic>

namespace lumo {

// The host browser's download page, offered when the host is missing.
extern const wchar_t* const kHostDownloadPage;

// Lookups made by the host wait; never reset.
extern std::atomic<int> hostTries;

// Records the process-wide values (version, thread and process ids).
void RecordProcessState();

// Creates and shows the start window; the wait for the host browser begins
// as soon as its message loop runs.
HWND CreateStartWindow();

}  // namespace lumo
