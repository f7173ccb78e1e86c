#include "startup/start_rules.h"

namespace lumo {

ConsoleVariant ChooseConsole(uint16_t packedVersion) {
  double major = packedVersion & 0xFF;
  double minor = (packedVersion >> 8) & 0xFF;
  return major + minor / 10 - 6 < -0.0000001 ? ConsoleVariant::XP : ConsoleVariant::Win7;
}

}  // namespace lumo
