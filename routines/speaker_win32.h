// The speaker on Windows: the system's Beep.
#pragma once

#include "routines/speaker.h"

namespace lumo {

class SystemSpeaker final : public Speaker {
 public:
  void Beep(uint32_t hertz, uint32_t milliseconds) override;
};

}  // namespace lumo
