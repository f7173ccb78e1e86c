#include "engine/step_meter_win32.h"

namespace lumo {

int64_t ThreadCpu100ns() {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& t) {
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  };
  return ticks(kernel) + ticks(user);
}

namespace {

// The slot of the call each thread runs, plus one (0: none), in a TLS index
// (the release runs on XP).
DWORD slotIndex = TLS_OUT_OF_INDEXES;
StepMeter* processMeter = nullptr;

class SharedStepMeter : public StepMeter {
 public:
  explicit SharedStepMeter(StepMeterFigures* figures) : figures_(figures) {
    InitializeCriticalSection(&lock_);
  }

  void Run(int slot, const std::function<void()>& work) override {
    const LPVOID outer = TlsGetValue(slotIndex);
    TlsSetValue(slotIndex, reinterpret_cast<LPVOID>(static_cast<INT_PTR>(slot + 1)));
    const int64_t before = ThreadCpu100ns();
    work();
    const int64_t used = ThreadCpu100ns() - before;
    TlsSetValue(slotIndex, outer);
    if (slot < 0 || slot >= kStepMeterSlots) return;
    EnterCriticalSection(&lock_);
    figures_->calls[slot] += 1;
    figures_->cpu100ns[slot] += used;
    LeaveCriticalSection(&lock_);
  }

  void Skip(int slot) override {
    if (slot < 0 || slot >= kStepMeterSlots) return;
    EnterCriticalSection(&lock_);
    figures_->skips[slot] += 1;
    LeaveCriticalSection(&lock_);
  }

 private:
  StepMeterFigures* figures_;
  CRITICAL_SECTION lock_;
};

}  // namespace

std::wstring StepMeterBlockName(DWORD processId) {
  // Digits by hand: std::to_wstring brings in wide C-runtime output
  // functions that the release does not otherwise import.
  std::wstring digits;
  do {
    digits.insert(digits.begin(), wchar_t(L'0' + processId % 10));
    processId /= 10;
  } while (processId != 0);
  return L"LumoStepCpu." + digits;
}

StepMeter* StepMeterFromEnvironment() {
  if (GetEnvironmentVariableW(L"LUMO_STEP_METER", nullptr, 0) == 0) return nullptr;
  if (processMeter != nullptr) return processMeter;
  slotIndex = TlsAlloc();
  if (slotIndex == TLS_OUT_OF_INDEXES) return nullptr;
  // Kept open for the process's life, so readers find it while it runs.
  HANDLE block = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    sizeof(StepMeterFigures),
                                    StepMeterBlockName(GetCurrentProcessId()).c_str());
  if (block == nullptr) return nullptr;
  void* view = MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, sizeof(StepMeterFigures));
  if (view == nullptr) {
    CloseHandle(block);
    return nullptr;
  }
  processMeter = new SharedStepMeter(static_cast<StepMeterFigures*>(view));  // zeroed
  return processMeter;
}

StepMeter* ProcessStepMeter() { return processMeter; }

int CurrentStepMeterSlot() {
  if (processMeter == nullptr) return -1;
  return static_cast<int>(reinterpret_cast<INT_PTR>(TlsGetValue(slotIndex))) - 1;
}

}  // namespace lumo
