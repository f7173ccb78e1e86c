// The assistant's entry point: process state, the skin library, the start
// window and the message loop; everything else happens in handlers of that loop.
// `--check <picture> [--console xp|win7]` runs the picture check instead,
// without any window (also while an assistant runs from the same folder),
// and `--notify-test [--config <file>]` the notification test. A second
// assistant from one folder only says so and ends.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "notify/notify_test_win32.h"
#include "platform/message_box_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/picture_check_win32.h"
#include "startup/folder_lock.h"
#include "startup/folder_lock_win32.h"
#include "startup/skin_win32.h"
#include "startup/start_rules.h"
#include "startup/start_window_win32.h"

namespace {

std::vector<std::string> Arguments() {
  std::vector<std::string> words;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return words;
  for (int i = 1; i < count; ++i) words.push_back(lumo::Narrow(argv[i]));
  LocalFree(argv);
  return words;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  lumo::NotifyTestArguments notifyTest;
  if (lumo::ParseNotifyTestArguments(Arguments(), notifyTest)) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    return lumo::RunNotifyTest(notifyTest);
  }
  lumo::CheckArguments check;
  if (lumo::ParseCheckArguments(Arguments(), check)) {
    // No message box, whatever fails: the answer is the exit code and the file.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    const auto version = static_cast<uint16_t>(GetVersion() & 0xFFFF);
    return lumo::RunPictureCheck(check, lumo::ChooseConsole(version));
  }
  // Before anything is written beside the executable.
  if (!lumo::HoldFolderLock()) {
    lumo::ShowMessageBox(lumo::kFolderTakenText, MB_OK | MB_ICONWARNING, lumo::kFolderTakenTitle);
    return 1;
  }
  lumo::RecordProcessState();
  lumo::MapSkinLibrary();
  if (!lumo::CreateStartWindow()) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
