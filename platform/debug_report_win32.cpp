#include "platform/debug_report_win32.h"

#include <windows.h>

#include <set>

#include "platform/text_conversion_win32.h"

namespace lumo {

namespace {

// A critical section rather than std::mutex: the 32-bit release runs on the
// win32 thread model.
struct Reported {
  Reported() { InitializeCriticalSection(&lock); }
  CRITICAL_SECTION lock;
  std::set<std::string> keys;
};

Reported& reported() {
  static Reported instance;
  return instance;
}

// True only for the first report of `key`.
bool FirstTime(const std::string& key) {
  Reported& r = reported();
  EnterCriticalSection(&r.lock);
  const bool first = r.keys.insert(key).second;
  LeaveCriticalSection(&r.lock);
  return first;
}

void Write(const std::string& text) { OutputDebugStringW(Widen("Lumo: " + text + "\n").c_str()); }

}  // namespace

void ReportOnce(const std::string& text) {
  if (FirstTime(text)) Write(text);
}

void ReportFailedCall(const char* call) {
  const DWORD error = GetLastError();
  if (FirstTime(call)) Write(std::string(call) + " failed, error " + std::to_string(error));
}

}  // namespace lumo
