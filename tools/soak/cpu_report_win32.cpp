#include "tools/soak/cpu_report_win32.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "routines/routine_wiring.h"
#include "tools/soak/process_figures_win32.h"

namespace lumo_soak {

namespace {

// A slot's name: the task's dispatcher, or the timer.
const char* SlotName(int slot) {
  static const std::vector<const lumo::ChainRow*> rows = lumo::ChainRows();
  if (slot >= 0 && slot < static_cast<int>(rows.size())) return rows[static_cast<size_t>(slot)]->loopName;
  return lumo::TimerSlotName(slot);
}

// Copies the figures of the process's step meter; false when it has none.
bool ReadStepMeter(DWORD processId, lumo::StepMeterFigures& figures) {
  HANDLE block =
      OpenFileMappingW(FILE_MAP_READ, FALSE, lumo::StepMeterBlockName(processId).c_str());
  if (block == nullptr) return false;
  const void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, sizeof figures);
  if (view != nullptr) {
    std::memcpy(&figures, view, sizeof figures);
    UnmapViewOfFile(view);
  }
  CloseHandle(block);
  return view != nullptr;
}

// The smallest step in which this thread's CPU time advances (10 ms under
// Wine, about 15.6 ms on Windows), found once by spinning: the step meter
// reads its calls with the same clock.
double ThreadTimeTickMs() {
  static const double tickMs = [] {
    int64_t smallest = 0;
    const DWORD start = GetTickCount();
    int64_t last = lumo::ThreadCpu100ns();
    for (int steps = 0; steps < 4 && GetTickCount() - start < 1000;) {
      const int64_t now = lumo::ThreadCpu100ns();
      if (now == last) continue;
      if (steps > 0 && (smallest == 0 || now - last < smallest)) smallest = now - last;
      last = now;
      ++steps;
    }
    return double(smallest) / 1e4;
  }();
  return tickMs;
}

}  // namespace

CpuReading ReadCpu(HANDLE process, int unixPid, const lumo_test::StandIn& standIn) {
  CpuReading reading;
  // The stand-in first: the process's figure then includes all of it.
  reading.standInS = standIn.ThreadCpuSeconds();
  reading.processS = CpuSeconds(process, unixPid);
  reading.steps = ReadStepMeter(GetProcessId(process), reading.stepFigures);
  return reading;
}

std::vector<std::string> CpuReport(const std::string& what, const CpuReading& from,
                                   const CpuReading& to, double wallS) {
  std::vector<std::string> lines;
  if (wallS <= 0) return lines;
  auto share = [wallS](double cpuS) { return 100 * cpuS / wallS; };
  const double processS = to.processS - from.processS;
  char line[400];
  if (from.standInS < 0 || to.standInS < 0) {
    std::snprintf(line, sizeof line,
                  "cpu: %s, %.0f s: whole process %.1f s, %.2f %% of one core (the stand-in did "
                  "not answer: no share apart)",
                  what.c_str(), wallS, processS, share(processS));
    lines.push_back(line);
    return lines;
  }
  const double standInS = to.standInS - from.standInS;
  const double ownS = processS - standInS;
  std::snprintf(line, sizeof line,
                "cpu: %s, %.0f s: whole process %.1f s, %.2f %% of one core; the stand-in's "
                "thread %.1f s, %.2f %%; the assistant's own %.1f s, %.2f %%",
                what.c_str(), wallS, processS, share(processS), standInS, share(standInS), ownS,
                share(ownS));
  lines.push_back(line);
  if (!from.steps || !to.steps) return lines;

  std::snprintf(line, sizeof line, "cpu:   %-30s %8s %10s %9s %8s %8s", "task or timer", "calls",
                "calls/min", "ms/call", "% core", "skipped");
  lines.push_back(line);
  double countedS = 0;
  for (int slot = 0; slot < lumo::kStepMeterSlots; ++slot) {
    const double calls = double(to.stepFigures.calls[slot] - from.stepFigures.calls[slot]);
    const double cpuS = double(to.stepFigures.cpu100ns[slot] - from.stepFigures.cpu100ns[slot]) / 1e7;
    const double skips = double(to.stepFigures.skips[slot] - from.stepFigures.skips[slot]);
    countedS += cpuS;
    if (calls <= 0 && skips <= 0) continue;
    std::snprintf(line, sizeof line, "cpu:   %-30s %8.0f %10.1f %9.2f %8.3f %8.0f",
                  SlotName(slot), calls, calls * 60 / wallS, calls > 0 ? 1000 * cpuS / calls : 0.0,
                  share(cpuS), skips);
    lines.push_back(line);
  }
  std::snprintf(line, sizeof line,
                "cpu:   %-30s %8s %10s %9s %8.3f", "step calls and ticks together", "", "", "",
                share(countedS));
  lines.push_back(line);
  std::snprintf(line, sizeof line,
                "cpu:   %-30s %8s %10s %9s %8.3f  (dispatchers, thread starts and ends, "
                "the user interface, the soak's readings, Wine's own threads)",
                "the rest of the assistant", "", "", "", share(ownS - countedS));
  lines.push_back(line);
  // The overhead ratio does not depend on the machine's speed as the shares
  // do: what the assistant spends per unit of its steps' own work.
  if (countedS > 0) {
    std::snprintf(line, sizeof line,
                  "cpu: overhead ratio %.2f (the assistant's own %.2f s / its step calls and "
                  "ticks %.2f s; thread times in whole %.0f ms ticks)",
                  ownS / countedS, ownS, countedS, ThreadTimeTickMs());
  } else {
    std::snprintf(line, sizeof line,
                  "cpu: overhead ratio n/a (the step calls and ticks read 0 s)");
  }
  lines.push_back(line);
  return lines;
}

}  // namespace lumo_soak
