// Whether a window's thread is handling its messages. Capturing a window and
// showing it both wait until its thread handles the request, so asking a hung
// game would hold the calling thread for as long as the game hangs; callers
// ask this first and treat a window that does not answer as nothing there.
#pragma once

#include <windows.h>

namespace lumo {

// How long a window may take to answer before it is taken as hung.
constexpr UINT kWindowAnswerWaitMs = 250;

inline bool WindowAnswers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             kWindowAnswerWaitMs, &result) != 0;
}

}  // namespace lumo
