#include "console/snapshot_camera_win32.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/detached_thread_win32.h"
#include "platform/files_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/png_writer_win32.h"

namespace lumo {

namespace {

std::vector<std::string> ReadLogLines(HWND list) {
  std::vector<std::string> lines;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  const LRESULT from = count > LRESULT(kSnapshotLogLines) ? count - LRESULT(kSnapshotLogLines) : 0;
  for (LRESULT i = from; i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (length < 0) continue;
    std::wstring text(size_t(length) + 1, L'\0');
    const LRESULT got = SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got > 0 ? size_t(got) : 0);
    lines.push_back(Narrow(text));
  }
  return LastLines(lines, kSnapshotLogLines);
}

// Deletes the oldest snapshot files beyond the cap.
void KeepUnderCap(const std::wstring& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Narrow(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::string& name : SnapshotFilesToRemove(std::move(names), kSnapshotFileCap))
    DeleteFileW((folder + L"\\" + Widen(name)).c_str());
}

struct Snapshot {
  std::wstring folder;
  std::wstring name;
  WindowPicture picture;
  bool captured = false;
  HWND logList = nullptr;
  ConsoleAccess* console = nullptr;
};

void WriteSnapshot(const Snapshot& s) {
  // Encoding and writing wait for whatever the routines need the processor for.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
  const std::vector<std::string> lines = ReadLogLines(s.logList);
  bool written = CreateDirectoryW(s.folder.c_str(), nullptr) ||
                 GetLastError() == ERROR_ALREADY_EXISTS;
  const std::wstring base = s.folder + L"\\" + s.name;
  if (written && s.captured) written = SavePng(s.picture, base + L".png");
  if (written) written = WriteTextFile(base + L".txt", lines);
  KeepUnderCap(s.folder);
  if (!written) s.console->AppendClockLine(kSnapshotFailedLine);
}

}  // namespace

std::wstring SnapshotFolderPath() { return ExecutableFolder() + Widen(kSnapshotFolder); }

WindowSnapshotCamera::WindowSnapshotCamera(const GameWindowRecord& game, HWND logList,
                                           ConsoleAccess& console, std::wstring folder)
    : game_(game), logList_(logList), console_(console), folder_(std::move(folder)) {}

void WindowSnapshotCamera::Take(const std::string& name) {
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->folder = folder_;
  snapshot->name = Widen(name);
  snapshot->logList = logList_;
  snapshot->console = &console_;
  // The picture is the game at this moment, before the routine acts on it.
  snapshot->captured = CaptureWindowPicture(game_.window.load(std::memory_order_relaxed),
                                            snapshot->picture);
  StartDetachedThread([snapshot] { WriteSnapshot(*snapshot); });
}

}  // namespace lumo
