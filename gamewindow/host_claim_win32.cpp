#include "gamewindow/host_claim_win32.h"

#include <cstdint>

#include "gamewindow/game_window.h"
#include "platform/text_conversion_win32.h"
#include "platform/window_finder_win32.h"

namespace lumo {

namespace {

// One claim per process, changed by attempt threads, read by the tray.
struct Claim {
  Claim() { InitializeCriticalSection(&lock); }
  ~Claim() { DeleteCriticalSection(&lock); }
  CRITICAL_SECTION lock;
  HWND host = nullptr;
  HANDLE mutex = nullptr;
  std::string title;
  std::string titleFilter;
};

Claim& TheClaim() {
  static Claim claim;
  return claim;
}

class ClaimScope {
 public:
  ClaimScope() { EnterCriticalSection(&TheClaim().lock); }
  ~ClaimScope() { LeaveCriticalSection(&TheClaim().lock); }
  ClaimScope(const ClaimScope&) = delete;
  ClaimScope& operator=(const ClaimScope&) = delete;
};

std::wstring ClaimName(HWND host) {
  return Widen(HostClaimName(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host))));
}

}  // namespace

std::vector<HWND> ListHostWindows() {
  std::vector<HWND> hosts;
  for (HWND w = FindChildWindow(nullptr, nullptr, kHostWindowClass, "", false); w;
       w = FindChildWindow(nullptr, w, kHostWindowClass, "", false)) {
    hosts.push_back(w);
  }
  return hosts;
}

std::string WindowTitle(HWND window) {
  wchar_t text[256] = {};
  const int n = GetWindowTextW(window, text, 256);
  return Narrow(std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0));
}

HostClaim ClaimStateOf(HWND host) {
  {
    ClaimScope scope;
    if (TheClaim().host == host && TheClaim().mutex) return HostClaim::Ours;
  }
  HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, ClaimName(host).c_str());
  if (!other) return HostClaim::Free;
  CloseHandle(other);
  return HostClaim::Others;
}

bool ClaimHostWindow(HWND host, const std::string& title) {
  ClaimScope scope;
  Claim& claim = TheClaim();
  if (claim.host == host && claim.mutex) {
    claim.title = title;
    return true;
  }
  SetLastError(ERROR_SUCCESS);  // no older error taken for "already exists"
  HANDLE mutex = CreateMutexW(nullptr, FALSE, ClaimName(host).c_str());
  if (!mutex) return false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Another assistant got there first; holding this handle would keep its
    // claim alive after it ends.
    CloseHandle(mutex);
    return false;
  }
  if (claim.mutex) CloseHandle(claim.mutex);
  claim.host = host;
  claim.mutex = mutex;
  claim.title = title;
  return true;
}

HWND ClaimedHostWindow() {
  ClaimScope scope;
  return TheClaim().host;
}

std::string ClaimedHostTitle() {
  ClaimScope scope;
  return TheClaim().title;
}

void SetHostTitleFilter(const std::string& filter) {
  ClaimScope scope;
  TheClaim().titleFilter = filter;
}

std::string HostTitleFilter() {
  ClaimScope scope;
  return TheClaim().titleFilter;
}

}  // namespace lumo
