// Start-up decisions that need no window: which console variant to open.
#pragma once

#include <cstdint>

#include "platform/console_variant.h"

namespace lumo {

// From the low 16 bits of the packed version (low byte major, high byte
// minor): systems older than 6.0 get the XP console.
ConsoleVariant ChooseConsole(uint16_t packedVersion);

}  // namespace lumo
