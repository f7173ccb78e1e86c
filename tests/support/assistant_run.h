// The real assistant with the game stand-in loaded into its process (under
// Wine only a window of the capturing process can be captured), driven
// through its console as a user would: options from a settings file beside
// the executable, the start button, the log list.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/standin_process.h"

namespace lumo_test {

// Wine's name for XP: the 64-bit edition in a 64-bit prefix, XP itself in
// the 32-bit one of the release's run.
constexpr const wchar_t* kXpVersion = sizeof(void*) == 8 ? L"winxp64" : L"winxp";

// Makes Wine report a Windows version (kXpVersion, "win7", ...) to
// assistant.exe alone while it lives; the version chooses the console.
class ReportedWindowsVersion {
 public:
  explicit ReportedWindowsVersion(const wchar_t* version);
  ~ReportedWindowsVersion();
  ReportedWindowsVersion(const ReportedWindowsVersion&) = delete;
  ReportedWindowsVersion& operator=(const ReportedWindowsVersion&) = delete;
  bool ok() const { return ok_; }

 private:
  HKEY key_ = nullptr;
  bool ok_ = false;
};

// The options a settings file gives the console: every persisted check box
// unchecked except those named, and the named combo selections and edit texts.
struct AssistantOptions {
  std::vector<std::string> checked;             // control names, "选择框2", ...
  std::map<std::string, int> combos;            // "组合框2" -> list index
  std::map<std::string, std::string> edits;     // "编辑框11" -> text (UTF-8)
  // Radio buttons written to the file; the others have no key, which loads
  // them checked.
  std::map<std::string, bool> radios;           // "单选框13" -> checked
  // Files of the templates folder beside the executable, by file name
  // (UTF-8); no folder when empty.
  std::map<std::string, std::string> templateFiles;
  // Further sections of the settings file as INI text (UTF-8, "\r\n" line
  // ends), written after the console's own.
  std::string extraSettings;
  // Further files beside the executable, by file name (UTF-8): notify.ini, ca.pem.
  std::map<std::string, std::string> files;
};

// Writes the settings file ("Lumo_or.ini", in the ANSI code page) for them.
bool WriteSettingsFile(const std::wstring& path, const AssistantOptions& options);

class AssistantRun {
 public:
  AssistantRun() = default;
  // Closes the console and ends the program if it is still running.
  ~AssistantRun();
  AssistantRun(const AssistantRun&) = delete;
  AssistantRun& operator=(const AssistantRun&) = delete;

  // Copies assistant.exe into a fresh temporary folder, writes the settings
  // file beside the copy, starts it with the stand-in inside and waits
  // until its console has found the game window.
  bool Start(const StandInOptions& standIn, const AssistantOptions& options,
             unsigned timeoutMs = 60000);

  HWND console() const { return console_; }
  // The folder of the assistant's copy (its snapshots folder lies there).
  const std::wstring& folder() const { return folder_; }
  StandIn& standIn() { return standIn_; }
  // A console control by its control name.
  HWND Control(const std::string& name) const;
  // Clicks the start button as a user would.
  void PressStart();
  std::vector<std::string> LogLines() const;
  // Waits for a log line ending with `tail`.
  bool WaitForLogLine(const std::string& tail, unsigned timeoutMs);

 private:
  StandIn standIn_;
  HWND console_ = nullptr;
  std::wstring folder_;  // the assistant's copy and its settings file
};

// A TZ value ("UTC-00:mm:ss": local = UTC + mm:ss) under which the local
// time `seconds` from now is a quarter hour (minute 0, 15, 30 or 45, second
// 0). The assistant reads its clock through the C runtime, which honours TZ,
// so a test can bring the field hunt's return near.
std::wstring QuarterHourTimeZone(unsigned seconds);

// Whether a line ends with `tail`.
bool EndsWith(const std::string& line, const std::string& tail);

}  // namespace lumo_test
