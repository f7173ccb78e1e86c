#include "routines/speaker_win32.h"

#include <windows.h>

namespace lumo {

void SystemSpeaker::Beep(uint32_t hertz, uint32_t milliseconds) {
  ::Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(milliseconds));
}

}  // namespace lumo
