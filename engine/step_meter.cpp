#include "engine/step_meter.h"

namespace lumo {

const char* TimerSlotName(int slot) {
  switch (slot) {
    case kSideTickSlot: return "side cycle (timer 11)";
    case kScheduleTickSlot: return "check_schedule (timer 6)";
    case kReturnTickSlot: return "return_timer_check (timer 4)";
    default: return "?";
  }
}

}  // namespace lumo
