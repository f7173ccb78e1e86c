#include "console/settings_file_win32.h"

#include <vector>

#include "platform/debug_report_win32.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

const char* const kSettingsFileName = "Lumo_or.ini";

namespace {

// A value cut at the end of the read buffer may end in the first byte of a
// double-byte character; that half character is dropped.
size_t WholeCharacters(const char* text, size_t length) {
  size_t i = 0;
  while (i < length) {
    if (IsDBCSLeadByte(static_cast<BYTE>(text[i]))) {
      if (i + 1 >= length) return i;
      i += 2;
    } else {
      ++i;
    }
  }
  return length;
}

}  // namespace

std::string SettingsFilePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return kSettingsFileName;
    if (n < buffer.size()) {
      std::string exe(buffer.data(), n);
      // The directory without its trailing separator, then the file's own.
      size_t slash = exe.find_last_of("\\/");
      std::string dir = slash == std::string::npos ? std::string() : exe.substr(0, slash);
      return dir + "\\" + kSettingsFileName;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool ProfileFile::Exists() const {
  DWORD attributes = GetFileAttributesA(path_.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ProfileFile::Read(const std::string& section, const std::string& key) {
  std::vector<char> buffer(kSettingValueBuffer, '\0');
  DWORD n = GetPrivateProfileStringA(ToAnsi(section).c_str(), ToAnsi(key).c_str(), "",
                                     buffer.data(), static_cast<DWORD>(buffer.size()),
                                     path_.c_str());
  size_t length = n < buffer.size() ? n : buffer.size() - 1;
  if (length + 1 >= buffer.size()) length = WholeCharacters(buffer.data(), length);
  return FromAnsi(std::string(buffer.data(), length));
}

void ProfileFile::Write(const std::string& section, const std::string& key,
                        const std::string& value) {
  // A file that cannot be written (a read-only folder) costs the user only
  // the remembered settings: no message, one line in the debug output.
  if (!WritePrivateProfileStringA(ToAnsi(section).c_str(), ToAnsi(key).c_str(),
                                  ToAnsi(value).c_str(), path_.c_str())) {
    ReportFailedCall("WritePrivateProfileString (settings file)");
  }
}

void SaveSettings(OptionsModel& options, const std::string& ansiPath) {
  ProfileFile file(ansiPath);
  SaveSettings(options, static_cast<ProfileWriter&>(file));
}

bool LoadSettings(OptionsModel& options, const std::string& ansiPath) {
  ProfileFile file(ansiPath);
  if (!file.Exists()) return false;
  LoadSettings(static_cast<ProfileReader&>(file), options);
  return true;
}

}  // namespace lumo
