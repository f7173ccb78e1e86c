#include "platform/message_box_rules.h"

namespace lumo {

bool HasTimeoutMessageBox(const SystemVersion& version) {
  return version.major > 5 || version.minor != 0;
}

uint32_t MessageBoxTimeoutValue(int timeoutMs) {
  return timeoutMs > 0 ? static_cast<uint32_t>(timeoutMs) : 0xFFFFFFFFu;
}

int MessageBoxAnswer(int systemCode) { return systemCode - 1; }

}  // namespace lumo
