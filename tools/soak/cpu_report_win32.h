// The assistant's CPU time, whole and apart: the whole process (the stand-in
// runs inside it), the stand-in's own thread, what is left for the
// assistant, and, when the assistant's step meter is on (LUMO_STEP_METER),
// its step calls and timer ticks per task.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/step_meter_win32.h"
#include "tests/support/standin_process.h"

namespace lumo_soak {

struct CpuReading {
  double processS = 0;   // the whole process, user and kernel
  double standInS = -1;  // the stand-in's thread; negative when it did not answer
  bool steps = false;    // whether the step meter answered
  lumo::StepMeterFigures stepFigures = {};
};

// The environment variable that makes the assistant count per task; set it
// before the assistant starts.
constexpr const wchar_t* kStepMeterVariable = L"LUMO_STEP_METER";

// `unixPid` as for CpuSeconds (process_figures_win32.h).
CpuReading ReadCpu(HANDLE process, int unixPid, const lumo_test::StandIn& standIn);

// The span between two readings, `wallS` seconds apart: one line with the
// whole process, the stand-in and the assistant's own share of one core,
// then, when both readings have step figures, a table per task.
std::vector<std::string> CpuReport(const std::string& what, const CpuReading& from,
                                   const CpuReading& to, double wallS);

}  // namespace lumo_soak
