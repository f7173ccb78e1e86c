#include "console/console_options.h"

namespace lumo {

const char* const kStartButton = "按钮1";
const char* const kRunStopped = "开始";
const char* const kRunRunning = "停止";

}  // namespace lumo
