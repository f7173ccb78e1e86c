// The computer's speaker: the alarm that calls the player when the game
// shows a captcha. A seam of its own so that tests can count the beeps.
#pragma once

#include <cstdint>

namespace lumo {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Sounds a tone; returns when it has ended.
  virtual void Beep(uint32_t hertz, uint32_t milliseconds) = 0;
};

}  // namespace lumo
