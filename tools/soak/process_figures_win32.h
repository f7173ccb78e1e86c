// Reading one process's resource figures from outside: Windows' own
// counters, what Wine can give of them, and, under Wine, the Linux side of
// the Wine process that runs it.
#pragma once

#include <windows.h>

#include <string>

#include "tools/soak/soak_verdict.h"

namespace lumo_soak {

// Whether this program runs under Wine.
bool UnderWine();

// The Linux process id of the Wine process whose command line names
// `exeName` and whose environment holds this process's WINEPREFIX (other
// Wine sessions may run the same program at the same time); the newest when
// several match. 0 when there is none, and always on Windows.
int FindUnixProcess(const std::string& exeName);

// One reading. `unixPid` 0 leaves the Linux figures not available;
// `walkMemory` false the committed memory (its walk queries the process
// region by region, which under Wine runs on the process's own threads).
Figures ReadFigures(HANDLE process, int unixPid, bool walkMemory = true);

// The CPU time the process has used, in seconds: under Wine from the Linux
// side (Wine's own figure leaves out threads that have ended, and every
// step runs in a thread of its own), else from GetProcessTimes.
double CpuSeconds(HANDLE process, int unixPid);

// RssAnon of a Linux process in MB (the private memory the benchmarks
// compare); -1 when unknown.
double RssAnonMB(int unixPid);

}  // namespace lumo_soak
