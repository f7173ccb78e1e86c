#include "platform/host_window_win32.h"

namespace lumo {

std::atomic<HWND> HostWindow{nullptr};
std::atomic<HWND> StartWindow{nullptr};

}  // namespace lumo
