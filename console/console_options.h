// The start button and its captions: the run state as the player sees it.
// The options themselves, and the controls they are bound to, are the
// options model's (console/options_model.h).
#pragma once

namespace lumo {

extern const char* const kStartButton;  // "按钮1"
extern const char* const kRunStopped;   // "开始"
extern const char* const kRunRunning;   // "停止"

}  // namespace lumo
