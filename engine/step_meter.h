// Counting the CPU time of step calls and timer ticks per task, for the
// soak and the demo to report where the assistant's time goes. Off unless a
// meter is set (TaskEngine::SetStepMeter); the assistant sets one only when
// asked to (see engine/step_meter_win32.h), so a player's run pays nothing.
#pragma once

#include <functional>

namespace lumo {

// Slots: one per task of the chain (its position), then one per timer
// handler. Work that a counted call starts in turn through the runtime (the
// side cycle's tick starts its stage's routine) is counted to the same slot.
constexpr int kChainSlots = 11;  // the longest chain the meter counts
constexpr int kSideTickSlot = kChainSlots;           // timer 11
constexpr int kScheduleTickSlot = kChainSlots + 1;   // timer 6
constexpr int kReturnTickSlot = kChainSlots + 2;     // timer 4
constexpr int kStepMeterSlots = kChainSlots + 3;

class StepMeter {
 public:
  virtual ~StepMeter() = default;
  // Runs work on the calling thread and counts the call and the thread's
  // CPU time during it to `slot`.
  virtual void Run(int slot, const std::function<void()>& work) = 0;
  // Counts a dispatcher cycle or timer tick of `slot` that started nothing
  // because the slot's previous call was still running.
  virtual void Skip(int slot) = 0;
};

// A timer slot's name as reports show it; a task's slot is named by its
// row's loopName. "?" for any other slot.
const char* TimerSlotName(int slot);

}  // namespace lumo
