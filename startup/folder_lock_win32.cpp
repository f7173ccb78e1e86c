#include "startup/folder_lock_win32.h"

#include <windows.h>

#include <string>

#include "platform/files_win32.h"
#include "platform/text_conversion_win32.h"
#include "startup/folder_lock.h"

namespace lumo {

namespace {

// The folder's long path in capitals, as the file system compares names:
// a short 8.3 name and another spelling still name the same folder.
std::wstring FoldedExecutableFolder() {
  std::wstring folder = ExecutableFolder();
  if (folder.empty()) return folder;
  wchar_t buffer[MAX_PATH * 2] = {};
  const DWORD n = GetLongPathNameW(folder.c_str(), buffer, MAX_PATH * 2);
  if (n > 0 && n < MAX_PATH * 2) folder.assign(buffer, n);
  CharUpperBuffW(&folder[0], static_cast<DWORD>(folder.size()));
  return folder;
}

}  // namespace

bool HoldFolderLock() {
  const std::wstring name = Widen(FolderLockName(Narrow(FoldedExecutableFolder())));
  // Held until the process ends: the handle is never closed.
  SetLastError(ERROR_SUCCESS);  // no older error taken for "already exists"
  HANDLE lock = CreateMutexW(nullptr, FALSE, name.c_str());
  if (lock && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(lock);
    return false;
  }
  return true;
}

}  // namespace lumo
