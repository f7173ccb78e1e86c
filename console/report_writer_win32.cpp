#include "console/report_writer_win32.h"

#include <psapi.h>

#include "engine/detached_thread_win32.h"
#include "platform/files_win32.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

namespace {

// The writer wakes this often to see whether a write is due.
constexpr DWORD kPollMs = 250;

// psapi's GetProcessMemoryInfo, looked up at run time: Windows XP has it
// only in psapi.dll, later systems also as K32GetProcessMemoryInfo.
using MemoryInfoFunction = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
MemoryInfoFunction MemoryInfo() {
  static const MemoryInfoFunction function = [] {
    HMODULE psapi = LoadLibraryW(L"psapi.dll");
    return psapi ? reinterpret_cast<MemoryInfoFunction>(
                       reinterpret_cast<void*>(GetProcAddress(psapi, "GetProcessMemoryInfo")))
                 : nullptr;
  }();
  return function;
}

ULONGLONG ProcessCpu() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto value = [](const FILETIME& t) {
    return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return value(kernel) + value(user);
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  return CloseHandle(file) && ok;
}

void KeepUnderCap(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*.html").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Narrow(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::string& name : ReportFilesToRemove(std::move(names), kReportCap))
    DeleteFileW((folder + L"\\" + Widen(name)).c_str());
}

}  // namespace

std::wstring ReportFolderPath() { return ExecutableFolder() + Widen(kReportFolder); }

std::wstring TodayReportPath() {
  return ReportFolderPath() + L"\\" + Widen(ReportFileName(DateKey(CurrentLocalTime())));
}

bool TodayReportExists() {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(TodayReportPath().c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

ReportWriter::ReportWriter(DayJournal& journal, Runtime& runtime, ConsoleAccess& console,
                           std::vector<std::string> taskNames, std::wstring folder)
    : journal_(journal), runtime_(runtime), console_(console), taskNames_(std::move(taskNames)),
      folder_(std::move(folder)) {}

void ReportWriter::RunStarted() {
  failedThisRun_.store(false);
  running_.store(true);
  writeAsked_.store(true);
  if (!started_.exchange(true) && !StartDetachedThread([this] { Loop(); })) started_.store(false);
}

void ReportWriter::RunStopped() {
  running_.store(false);
  writeAsked_.store(true);
}

void ReportWriter::Loop() {
  // Writing waits for whatever the routines need the processor for.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
  lastCpu_ = ProcessCpu();
  lastTick_ = GetTickCount();
  DWORD lastWrite = GetTickCount();
  for (;;) {
    Sleep(kPollMs);
    const bool due = running_.load() && GetTickCount() - lastWrite >= kReportPeriodMs;
    if (!writeAsked_.exchange(false) && !due) continue;
    lastWrite = GetTickCount();
    Write();
  }
}

ResourceSample ReportWriter::Sample(int32_t second) {
  ResourceSample sample;
  sample.second = second;
  const ULONGLONG cpu = ProcessCpu();
  const DWORD tick = GetTickCount();
  const DWORD elapsedMs = tick - lastTick_;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const double processors = system.dwNumberOfProcessors > 0 ? system.dwNumberOfProcessors : 1;
  if (elapsedMs > 0)
    sample.cpuPercent = double(cpu - lastCpu_) / 10000.0 / elapsedMs / processors * 100.0;
  lastCpu_ = cpu;
  lastTick_ = tick;
  if (MemoryInfoFunction memoryInfo = MemoryInfo()) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (memoryInfo(GetCurrentProcess(), &counters, sizeof counters))
      sample.memoryMb = double(counters.WorkingSetSize) / (1024.0 * 1024.0);
  }
  return sample;
}

void ReportWriter::Write() {
  const LocalTime now = runtime_.LocalNow();
  const int32_t date = DateKey(now);
  bool ok = true;
  // Midnight has passed since the last page: the day before is finished.
  if (lastDate_ != 0 && lastDate_ != date) {
    ok = WritePage(lastDate_, 86400);
    samples_.clear();
  }
  lastDate_ = date;
  samples_.push_back(Sample(SecondOfDay(now)));
  ok = WritePage(date, SecondOfDay(now)) && ok;
  if (!ok && !failedThisRun_.exchange(true)) console_.AppendClockLine(kReportFailedLine);
}

bool ReportWriter::WritePage(int32_t date, int32_t endSecond) {
  const DaySummary day =
      SummarizeDay(date, endSecond, journal_.Events(), journal_.Steps(date), taskNames_);
  const std::string page = BuildReportPage(day, samples_);
  if (!CreateDirectoryW(folder_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  const bool written = WriteWholeFile(folder_ + L"\\" + Widen(ReportFileName(date)), page);
  KeepUnderCap(folder_);
  return written;
}

}  // namespace lumo
