#include "tools/soak/process_figures_win32.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "tests/support/scenario_files.h"

namespace lumo_soak {

namespace {

// Wine maps the Unix root to drive Z:, so /proc is Z:\proc.
const wchar_t kProc[] = L"Z:\\proc\\";

// A Windows counter: Wine answers 0 where it keeps none, and no running
// process has 0 of any of them.
int64_t Counter(uint64_t value) { return value == 0 ? kNotAvailable : int64_t(value); }

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The NUL-separated entries of a /proc file.
std::vector<std::string> Entries(const std::string& bytes) {
  std::vector<std::string> entries;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find('\0', from);
    if (end == std::string::npos) end = bytes.size();
    entries.push_back(bytes.substr(from, end - from));
    from = end + 1;
  }
  return entries;
}

// Field `number` (from 3 on) of /proc/PID/stat, in its clock ticks where
// it is a time.
unsigned long long StatField(int pid, int number) {
  const std::string stat = lumo_test::ReadText(kProc + std::to_wstring(pid) + L"\\stat");
  // The command name in parentheses may hold blanks: count from its end.
  size_t at = stat.rfind(')');
  if (at == std::string::npos) return 0;
  std::istringstream fields(stat.substr(at + 1));
  std::string field;
  for (int i = 3; i <= number && fields >> field; ++i) {
    if (i == number) return std::strtoull(field.c_str(), nullptr, 10);
  }
  return 0;
}

constexpr int kStartTimeField = 22;
constexpr int kUserTimeField = 14, kSystemTimeField = 15;
// /proc counts times in USER_HZ ticks, 100 a second on Linux.
constexpr double kProcTicksPerSecond = 100;

// "RssAnon:     1234 kB" -> 1234.
int64_t StatusKb(const std::string& status, const char* key) {
  const std::string prefix = std::string("\n") + key + ":";
  const size_t at = ("\n" + status).find(prefix);
  if (at == std::string::npos) return kNotAvailable;
  return std::strtoll(status.c_str() + at + prefix.size() - 1, nullptr, 10);
}

int64_t CountEntries(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return kNotAvailable;
  int64_t count = 0;
  do {
    if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

int64_t ThreadsOf(DWORD pid) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return kNotAvailable;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int64_t count = 0;
  if (Thread32First(snapshot, &entry)) {
    do {
      if (entry.th32OwnerProcessID == pid) ++count;
    } while (Thread32Next(snapshot, &entry));
  }
  CloseHandle(snapshot);
  return count;
}

// The system handle table (SystemExtendedHandleInformation): Windows and
// Wine's server both list every open handle of every process in it, so it
// counts handles where GetProcessHandleCount answers 0.
struct HandleEntry {
  void* object;
  ULONG_PTR processId;
  ULONG_PTR handle;
  ULONG access;
  USHORT backTraceIndex;
  USHORT typeIndex;
  ULONG attributes;
  ULONG reserved;
};
struct HandleTable {
  ULONG_PTR count;
  ULONG_PTR reserved;
  HandleEntry entries[1];
};
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr LONG kInfoLengthMismatch = LONG(0xC0000004);
using QuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);

int64_t SystemHandlesOf(DWORD pid) {
  static const auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return kNotAvailable;
  std::vector<char> buffer(1 << 16);
  for (int tries = 0; tries < 8; ++tries) {
    ULONG needed = 0;
    const LONG status = query(kSystemExtendedHandleInformation, buffer.data(),
                              ULONG(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(std::max<size_t>(buffer.size() * 2, size_t(needed) + 4096));
      continue;
    }
    if (status != 0) return kNotAvailable;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    int64_t count = 0;
    for (ULONG_PTR i = 0; i < table->count; ++i)
      if (table->entries[i].processId == pid) ++count;
    return count;
  }
  return kNotAvailable;
}

// The committed private memory of the process, region by region: what
// PrivateUsage counts on Windows, and what Wine can tell where it answers 0.
int64_t CommittedPrivateBytes(HANDLE process) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const auto* address = static_cast<const char*>(system.lpMinimumApplicationAddress);
  const auto* last = static_cast<const char*>(system.lpMaximumApplicationAddress);
  int64_t bytes = 0;
  MEMORY_BASIC_INFORMATION region;
  while (address < last &&
         VirtualQueryEx(process, address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
      bytes += int64_t(region.RegionSize);
    address = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return bytes > 0 ? bytes : kNotAvailable;
}

struct WindowCount {
  DWORD pid;
  int64_t count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM parameter) {
  auto* windows = reinterpret_cast<WindowCount*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == windows->pid) ++windows->count;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM parameter) {
  CountChild(window, parameter);
  EnumChildWindows(window, CountChild, parameter);
  return TRUE;
}

// Top-level, child and message-only windows of the process's threads.
int64_t WindowsOf(DWORD pid) {
  WindowCount windows{pid, 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
  for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w != nullptr;
       w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
    CountChild(w, reinterpret_cast<LPARAM>(&windows));
  }
  return windows.count;
}

}  // namespace

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

int FindUnixProcess(const std::string& exeName) {
  wchar_t prefix[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH) == 0) return 0;
  const std::string ownPrefix = "WINEPREFIX=" + lumo::Narrow(prefix);
  const std::string name = Lower(exeName);

  int newest = 0;
  unsigned long long newestStart = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((std::wstring(kProc) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!iswdigit(found.cFileName[0])) continue;
    const int pid = _wtoi(found.cFileName);
    const std::wstring folder = kProc + std::to_wstring(pid);
    if (Lower(lumo_test::ReadText(folder + L"\\cmdline")).find(name) == std::string::npos) continue;
    const std::vector<std::string> environment = Entries(lumo_test::ReadText(folder + L"\\environ"));
    if (std::find(environment.begin(), environment.end(), ownPrefix) == environment.end()) continue;
    const unsigned long long start = StatField(pid, kStartTimeField);
    if (newest == 0 || start > newestStart) {
      newest = pid;
      newestStart = start;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return newest;
}

Figures ReadFigures(HANDLE process, int unixPid, bool walkMemory) {
  Figures figures;
  const DWORD pid = GetProcessId(process);
  figures.gdiObjects = Counter(GetGuiResources(process, GR_GDIOBJECTS));
  figures.userObjects = Counter(GetGuiResources(process, GR_USEROBJECTS));
  DWORD handles = 0;
  if (GetProcessHandleCount(process, &handles)) figures.handles = Counter(handles);
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof memory))
    figures.privateBytes = Counter(memory.PrivateUsage);
  if (walkMemory) figures.committedBytes = CommittedPrivateBytes(process);

  // The counts that live threads carry are read between two thread counts,
  // so that a sample can tell whether a thread came or went meanwhile.
  figures.threads = ThreadsOf(pid);
  figures.systemHandles = SystemHandlesOf(pid);
  figures.windows = WindowsOf(pid);
  if (unixPid != 0) {
    const std::wstring folder = kProc + std::to_wstring(unixPid);
    figures.fds = CountEntries(folder + L"\\fd");
    const std::string status = lumo_test::ReadText(folder + L"\\status");
    figures.rssAnonKb = StatusKb(status, "RssAnon");
    figures.vmDataKb = StatusKb(status, "VmData");
  }
  figures.threadsSteady = ThreadsOf(pid) == figures.threads;
  return figures;
}

double CpuSeconds(HANDLE process, int unixPid) {
  if (unixPid != 0) {
    return double(StatField(unixPid, kUserTimeField) + StatField(unixPid, kSystemTimeField)) /
           kProcTicksPerSecond;
  }
  FILETIME created, ended, kernel, user;
  if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0;
  auto seconds = [](const FILETIME& t) {
    return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

double RssAnonMB(int unixPid) {
  const std::string status =
      lumo_test::ReadText(L"Z:\\proc\\" + std::to_wstring(unixPid) + L"\\status");
  const int64_t kb = StatusKb(status, "RssAnon");
  return kb < 0 ? -1 : kb / 1024.0;
}

}  // namespace lumo_soak
