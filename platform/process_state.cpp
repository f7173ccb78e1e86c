#include "platform/process_state.h"

namespace lumo {

std::atomic<uint32_t> UiThreadId{0};
std::atomic<uint32_t> ownProcessId{0};
SystemVersion systemVersion;

}  // namespace lumo
