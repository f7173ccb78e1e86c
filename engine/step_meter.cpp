#include "engine/step_meter.h"

namespace lumo {

const char* StepMeterSlotName(int slot) {
  if (slot >= 0 && slot < kTaskCount) return TaskChain()[static_cast<size_t>(slot)].loopName;
  switch (slot) {
    case kSideTickSlot: return "side cycle (timer 11)";
    case kScheduleTickSlot: return "check_schedule (timer 6)";
    case kReturnTickSlot: return "return_timer_check (timer 4)";
    default: return "?";
  }
}

}  // namespace lumo
