// Test support for Windows tests: starts the game stand-in, finds its game
// window, reads what it recorded and waits for things with a deadline.
#pragma once

#include <windows.h>

#include "standin/standin_window_win32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumo_test {

// The folder of the running test executable, with a trailing backslash.
std::wstring ExecutableDirectory();

// A fresh path in the temporary folder; the file is not created.
std::wstring TempFilePath(const std::wstring& stem);

// Writes bytes to a file; true on success.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// Starts exe with the arguments after its quoted name. When the system
// refuses to create the process, says why on stderr and tries again, up to
// three times; false when every try was refused.
bool StartProgram(const std::wstring& exe, const std::wstring& arguments,
                  PROCESS_INFORMATION& process);

// Polls predicate every 10 ms, handling this thread's messages meanwhile,
// until it holds or timeoutMs passes. Returns the predicate's last answer.
bool WaitUntil(const std::function<bool()>& predicate, unsigned timeoutMs = 10000);

// One line of the stand-in's record.
struct Recorded {
  unsigned long ms = 0;
  // "message", "scene", "ready", or a fault: "gone", "back", "hang",
  // "awake", "closed"
  std::string event;
  std::string scene;       // for "scene"
  uint32_t message = 0;    // for "message"
  uint64_t wParam = 0;
  uint64_t lParam = 0;
  bool posted = false;
  int keyState = -1;       // GetKeyState of the key, for key messages
  int numLockState = -1;   // GetKeyState(VK_NUMLOCK), for key messages
  unsigned long hangMs = 0;  // for "hang"
};

struct StandInOptions {
  std::string scenario;         // the scenario file's text (UTF-8)
  bool chromium = false;
  int width = 1000, height = 600;
  int x = 0, y = 0;
  // The host window's title; the stand-in's own when empty.
  std::wstring title = L"";
  // Run the stand-in's windows on a thread of this process instead of in a
  // process of their own. Under Wine only a window of the capturing process
  // can be captured, so capture tests need this.
  bool inProcess = false;
  // Templates drawn as the WIN7+ console knows them (see the stand-in's
  // --console option).
  bool win7Console = false;
};

class StandIn {
 public:
  StandIn() = default;
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // Starts the stand-in and waits until its game window is shown. The wait
  // only bounds a failure: a new process takes tens of seconds to show its
  // windows on a loaded or emulated machine.
  bool Start(const StandInOptions& options, unsigned timeoutMs = 60000);
  // Starts the program `exe` (with `arguments`) and runs the stand-in inside
  // its process, loaded as game_standin_inject.dll: under Wine that program
  // can then capture the game window. options.inProcess is ignored.
  bool StartInside(const std::wstring& exe, const std::wstring& arguments,
                   const StandInOptions& options, unsigned timeoutMs = 60000);
  void Stop();

  HWND host() const { return host_; }
  HWND game() const { return game_; }
  DWORD processId() const { return thread_.thread ? GetCurrentProcessId() : process_.dwProcessId; }

  // The process that holds the stand-in's windows (a program started by
  // StartInside, or the stand-in's own); null when it runs in this process.
  HANDLE process() const { return process_.hProcess; }

  // Faults, caused on the stand-in's own thread (see the stand-in's README);
  // each waits until it took effect and is false when it did not in time.
  // Destroys the game window; game() is null afterwards.
  bool DestroyGame(unsigned timeoutMs = 10000);
  // Creates a new game window in its place; game() is the new window.
  bool ShowGameAgain(unsigned timeoutMs = 10000);
  // Closes the host window, and with it the whole stand-in.
  bool CloseHost(unsigned timeoutMs = 10000);
  // Stops the stand-in's thread handling messages for `ms`; returns once
  // the hang has begun.
  bool Hang(unsigned ms, unsigned timeoutMs = 10000);

  // The CPU time the stand-in's own thread has used, in seconds (its
  // painting and recording); negative when it does not answer in time.
  double ThreadCpuSeconds(unsigned timeoutMs = 5000) const;

  std::vector<Recorded> Record() const;
  // Only the recorded window messages with a number in [first, last].
  std::vector<Recorded> Messages(uint32_t first = 0, uint32_t last = 0xFFFFFFFF) const;
  // Waits until the record has a line for which predicate holds.
  bool WaitForRecord(const std::function<bool(const Recorded&)>& predicate,
                     unsigned timeoutMs = 10000) const;
  // Waits until the stand-in shows the named scene.
  bool WaitForScene(const std::string& name, unsigned timeoutMs = 10000) const;

 private:
  PROCESS_INFORMATION process_ = {};
  standin::Running thread_;
  std::wstring scenarioPath_;
  std::wstring recordPath_;
  bool WaitForWindows(const StandInOptions& options, unsigned timeoutMs);
  size_t EventCount(const std::string& event) const;

  bool chromium_ = false;

  HWND host_ = nullptr;
  HWND game_ = nullptr;
};

// The Flash chain and the Chromium chain below "_New_Lumo", level 1 to 6.
extern const wchar_t* const kFlashChain[6];
extern const wchar_t* const kChromiumChain[6];

}  // namespace lumo_test
