// The step meter on Windows: the CPU time of each step call and timer tick,
// read with GetThreadTimes around the call, summed per slot in a small named
// shared-memory block ("LumoStepCpu.<process id>") that a test program reads
// while the assistant runs. The assistant makes one only when its
// environment has LUMO_STEP_METER set (the soak and the demo set it).
//
// Thread times come in the system's clock ticks under Wine (10 ms): a call
// shorter than that reads 0 or a whole tick, which averages out over many
// calls only on a thread that has run before (a pooled worker); on a thread
// started for the call alone the reading stays low.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/step_meter.h"

namespace lumo {

struct StepMeterFigures {
  int64_t calls[kStepMeterSlots];
  int64_t cpu100ns[kStepMeterSlots];  // thread CPU time, user and kernel
  int64_t skips[kStepMeterSlots];     // cycles and ticks that found the last call running
};

std::wstring StepMeterBlockName(DWORD processId);

// The calling thread's CPU time so far, user and kernel, in 100 ns units.
int64_t ThreadCpu100ns();

// This process's meter when LUMO_STEP_METER is set, else null. Never freed.
StepMeter* StepMeterFromEnvironment();

// The meter StepMeterFromEnvironment made, or null; and the slot of the
// call the calling thread is running for that meter, -1 when none. The
// runtime counts the work a counted call starts to the same slot.
StepMeter* ProcessStepMeter();
int CurrentStepMeterSlot();

}  // namespace lumo
