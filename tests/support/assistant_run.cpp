#include "tests/support/assistant_run.h"

#include <cstdio>
#include <cwchar>

#include "console/console_layout.h"
#include "console/settings_values.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/log_list.h"

namespace lumo_test {

namespace {

constexpr const wchar_t* kAppDefaultsKey = L"Software\\Wine\\AppDefaults\\assistant.exe";
constexpr int kFirstControlId = 100;

// A new folder of the run's own. A run that was killed leaves its folder
// behind, and a new Wine session hands out the same process ids again: the
// next name is taken while one exists. Empty when none can be made.
std::wstring NewFolder(const std::wstring& stem) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = TempFilePath(stem);
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return std::wstring();
}

std::string WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return lumo::Narrow(text);
}

}  // namespace

ReportedWindowsVersion::ReportedWindowsVersion(const wchar_t* version) {
  ok_ = RegCreateKeyExW(HKEY_CURRENT_USER, kAppDefaultsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key_, nullptr) == ERROR_SUCCESS &&
        RegSetValueExW(key_, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                       DWORD((wcslen(version) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

ReportedWindowsVersion::~ReportedWindowsVersion() {
  if (key_) RegCloseKey(key_);
  RegDeleteKeyW(HKEY_CURRENT_USER, kAppDefaultsKey);
}

bool WriteSettingsFile(const std::wstring& path, const AssistantOptions& options) {
  std::string text;
  for (const lumo::SettingsSection& section : lumo::SettingsSections()) {
    text += "[" + std::string(section.section) + "]\r\n";
    for (int number : section.numbers) {
      const std::string control = lumo::SettingControl(section, number);
      std::string value;
      switch (section.kind) {
        case lumo::SettingKind::CheckBox: {
          bool checked = false;
          for (const std::string& name : options.checked) checked = checked || name == control;
          value = checked ? "1" : "0";
          break;
        }
        case lumo::SettingKind::Combo: {
          auto it = options.combos.find(control);
          if (it == options.combos.end()) continue;
          value = std::to_string(it->second);
          break;
        }
        case lumo::SettingKind::Edit: {
          auto it = options.edits.find(control);
          if (it == options.edits.end()) continue;
          value = it->second;
          break;
        }
        case lumo::SettingKind::Radio: {
          auto it = options.radios.find(control);
          if (it == options.radios.end()) continue;
          value = it->second ? "1" : "0";
          break;
        }
      }
      text += lumo::SettingKey(section, number) + "=" + value + "\r\n";
    }
  }
  return WriteFileBytes(path, lumo::ToAnsi(text + options.extraSettings));
}

AssistantRun::~AssistantRun() {
  if (console_ != nullptr && IsWindow(console_)) PostMessageW(console_, WM_CLOSE, 0, 0);
  if (HANDLE process = standIn_.process()) WaitForSingleObject(process, 10000);
  standIn_.Stop();
  if (!folder_.empty()) {
    DeleteFileW((folder_ + L"\\Lumo_or.ini").c_str());
    DeleteFileW((folder_ + L"\\assistant.exe").c_str());
    // The pictures of the run's give-ups.
    const std::wstring snapshots = folder_ + L"\\snapshots";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((snapshots + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileW((snapshots + L"\\" + found.cFileName).c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(snapshots.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
}

bool AssistantRun::Start(const StandInOptions& standIn, const AssistantOptions& options,
                         unsigned timeoutMs) {
  // The assistant runs from a folder of its own with its settings file
  // beside it, so runs in two Wine sessions at once share no file.
  folder_ = NewFolder(L"lumo-assistant");
  if (folder_.empty()) {
    std::fprintf(stderr, "assistant run: no folder (error %lu)\n", GetLastError());
    return false;
  }
  const std::wstring exe = folder_ + L"\\assistant.exe";
  if (!CopyFileW((ExecutableDirectory() + L"assistant.exe").c_str(), exe.c_str(), FALSE)) {
    std::fprintf(stderr, "assistant run: cannot copy the assistant (error %lu)\n", GetLastError());
    return false;
  }
  if (!WriteSettingsFile(folder_ + L"\\Lumo_or.ini", options)) {
    std::fprintf(stderr, "assistant run: cannot write its settings file\n");
    return false;
  }
  if (!options.templateFiles.empty()) {
    const std::wstring templates = folder_ + L"\\templates";
    bool written = CreateDirectoryW(templates.c_str(), nullptr) != 0;
    for (const auto& file : options.templateFiles)
      written = written && WriteFileBytes(templates + L"\\" + lumo::Widen(file.first), file.second);
    if (!written) {
      std::fprintf(stderr, "assistant run: cannot write its templates folder\n");
      return false;
    }
  }
  for (const auto& file : options.files) {
    if (!WriteFileBytes(folder_ + L"\\" + lumo::Widen(file.first), file.second)) {
      std::fprintf(stderr, "assistant run: cannot write %s beside it\n", file.first.c_str());
      return false;
    }
  }
  if (!standIn_.StartInside(exe, L"", standIn, timeoutMs)) {
    std::fprintf(stderr, "assistant run: the assistant did not show the stand-in's windows\n");
    return false;
  }
  const DWORD pid = GetProcessId(standIn_.process());
  const std::string xp = lumo::ConsoleTitle(lumo::ConsoleVariant::XP);
  const std::string win7 = lumo::ConsoleTitle(lumo::ConsoleVariant::Win7);
  // The console, once its first game window search has ended and reported
  // the game window's size.
  const bool ready = WaitUntil(
      [&] {
        console_ = nullptr;
        for (HWND w = FindWindowW(L"LumoConsoleWindow", nullptr); w != nullptr;
             w = FindWindowExW(nullptr, w, L"LumoConsoleWindow", nullptr)) {
          DWORD owner = 0;
          GetWindowThreadProcessId(w, &owner);
          if (owner == pid) console_ = w;
        }
        if (console_ == nullptr) return false;
        const std::string title = WindowText(console_);
        if (title != xp && title != win7) return false;
        for (const std::string& line : LogLines())
          if (line.find("游戏窗口高为") != std::string::npos) return true;
        return false;
      },
      timeoutMs);
  if (!ready) std::fprintf(stderr, "assistant run: its console did not report the game window\n");
  return ready;
}

HWND AssistantRun::Control(const std::string& name) const {
  const auto& all = lumo::ConsoleControls();
  for (size_t i = 0; i < all.size(); ++i) {
    if (name == all[i].name) return GetDlgItem(console_, kFirstControlId + static_cast<int>(i));
  }
  return nullptr;
}

void AssistantRun::PressStart() {
  // BM_CLICK as a user's click: the console's handler runs on its own thread.
  PostMessageW(Control("按钮1"), BM_CLICK, 0, 0);
}

std::vector<std::string> AssistantRun::LogLines() const {
  return LogListLines(Control("列表框1"));
}

bool AssistantRun::WaitForLogLine(const std::string& tail, unsigned timeoutMs) {
  return WaitUntil(
      [&] {
        for (const std::string& line : LogLines())
          if (EndsWith(line, tail)) return true;
        return false;
      },
      timeoutMs);
}

std::wstring QuarterHourTimeZone(unsigned seconds) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  const unsigned long long target = t.QuadPart / 10000000ULL + seconds;
  const unsigned ahead = unsigned((900 - target % 900) % 900);
  wchar_t tz[32];
  swprintf(tz, 32, L"UTC-00:%02u:%02u", ahead / 60, ahead % 60);
  return tz;
}

bool EndsWith(const std::string& line, const std::string& tail) {
  return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace lumo_test
