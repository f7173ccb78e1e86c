// The stand-in's windows: a "_New_Lumo" host holding the Flash or the
// Chromium class chain, whose innermost (game) window draws the scenes of a
// scenario file and records every mouse and keyboard message it receives.
//
// They can run in a process of their own (game_standin.exe) or on a thread
// inside another process. The second matters under Wine, where a window of
// another process cannot be captured: a capture test runs the stand-in inside
// the test process.
#pragma once

#include <windows.h>

#include <string>

namespace standin {

struct WindowOptions {
  std::wstring scenarioPath;   // the scenario file (UTF-8 text)
  std::wstring recordPath;     // where received input is recorded; empty = nowhere
  bool chromium = false;       // the Chromium class chain instead of the Flash chain
  bool win7Console = false;    // templates drawn as the WIN7+ console knows them
  int width = 1000, height = 600;   // the game window's size
  int x = 0, y = 0;                 // the host window's position
  // The host window's title; the browser shows the account or server there.
  std::wstring title = L"Lumo游戏浏览器";
};

// Reads the command-line options (--scenario FILE, --record FILE,
// --chain flash|chromium, --console xp|win7, --size WxH, --pos X,Y,
// --title TEXT) from a
// command line whose first word is a program name. On failure returns false with error set.
bool ParseWindowOptions(const wchar_t* commandLine, WindowOptions& options, std::string& error);

// Faults a test can cause, as registered messages (RegisterWindowMessageW)
// posted to the host window. They are handled on the stand-in's own thread,
// which owns the windows, and each is recorded.
//   kDestroyGameMessage  destroys the game window ("gone")
//   kShowGameMessage     creates a new game window in the same place, showing
//                        the first scene as a reloaded game does ("back")
//   kHangMessage         wParam milliseconds during which the thread handles
//                        no message, so neither window answers
//                        ("hang <ms>", then "awake")
// Closing the host window is the ordinary WM_CLOSE ("closed").
constexpr const wchar_t* kDestroyGameMessage = L"LumoStandInDestroyGame";
constexpr const wchar_t* kShowGameMessage = L"LumoStandInShowGame";
constexpr const wchar_t* kHangMessage = L"LumoStandInHang";

// Sent (not posted) to the host window, answers with the CPU time, user and
// kernel, that the stand-in's own thread has used so far, in milliseconds.
// The stand-in runs inside the assistant's process in the end-to-end tests,
// the soak and the demo; this is its share of that process's CPU time (its
// painting for every capture is done on this thread). Not recorded.
constexpr const wchar_t* kCpuTimeMessage = L"LumoStandInCpuTime";

// Windows of one running stand-in.
struct Running {
  HWND host = nullptr;
  HWND game = nullptr;
  HANDLE thread = nullptr;     // only for StartStandInThread
  DWORD threadId = 0;
};

// Creates the windows on the calling thread and shows the first scene.
// On failure returns false with error set ("<file>:<line>: ..." for scenario
// errors). The caller then runs a message loop.
bool CreateStandIn(const WindowOptions& options, Running& running, std::string& error);

// Runs CreateStandIn and a message loop on a new thread of this process.
bool StartStandInThread(const WindowOptions& options, Running& running, std::string& error);
// Closes the host window and waits for the thread to end.
void StopStandInThread(Running& running);

}  // namespace standin
