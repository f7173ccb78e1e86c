// The message box's decisions that need no window: which call suits the
// system and what its answer means.
#pragma once

#include <cstdint>

#include "platform/process_state.h"

namespace lumo {

// Version 5.0 and older have no time-out capable message box.
bool HasTimeoutMessageBox(const SystemVersion& version);
// The time-out passed to the time-out capable call: "forever" unless positive.
uint32_t MessageBoxTimeoutValue(int timeoutMs);
// Our answer for a system button code: one less, so OK is 0 and Cancel 1.
int MessageBoxAnswer(int systemCode);

constexpr int kAnswerOk = 0;
constexpr int kAnswerCancel = 1;

}  // namespace lumo
