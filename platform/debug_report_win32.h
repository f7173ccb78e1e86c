// Faults the user is not shown go to the debugger's output
// (OutputDebugString, read with DebugView or a debugger): a control name the
// console does not have, a Windows call that failed. Each is written once per
// process, so a timer that meets the same fault every tick adds one line.
// Any thread may report.
#pragma once

#include <string>

namespace lumo {

// Writes "Lumo: <text>" the first time this text is reported.
void ReportOnce(const std::string& text);

// Call right after `call` failed, before anything else can change the
// thread's last error: writes "Lumo: <call> failed, error <GetLastError()>"
// the first time this call is reported.
void ReportFailedCall(const char* call);

}  // namespace lumo
