#include "console/bind_window_title_win32.h"

#include "gamewindow/host_claim_win32.h"

namespace lumo {

const char* const kMultiAccountSection = "多开";
const char* const kBindWindowTitleKey = "绑定窗口标题";

std::string ReadBindWindowTitle(const std::string& ansiPath) {
  ProfileFile file(ansiPath);
  return file.Read(kMultiAccountSection, kBindWindowTitleKey);
}

void LoadBindWindowTitle(const std::string& ansiPath) {
  SetHostTitleFilter(ReadBindWindowTitle(ansiPath));
}

}  // namespace lumo
