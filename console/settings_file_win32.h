// The settings file on Windows: "Lumo_or.ini" beside the executable, an
// ordinary profile file in the system's ANSI code page, read and written only
// through the system's profile functions. Which keys hold what, and how texts
// become option values, is the portable half (console/settings_values.h).
#pragma once

#include <windows.h>

#include <string>

#include "console/settings_values.h"

namespace lumo {

extern const char* const kSettingsFileName;  // "Lumo_or.ini"

// The executable's directory followed by "\Lumo_or.ini", in the ANSI code
// page, as the profile functions take it.
std::string SettingsFilePath();

// One profile file. Sections, keys and values are UTF-8 here and ANSI in the
// file; a failed write is silent, a missing key reads as an empty text.
class ProfileFile final : public ProfileReader, public ProfileWriter {
 public:
  explicit ProfileFile(std::string ansiPath) : path_(std::move(ansiPath)) {}
  const std::string& path() const { return path_; }
  bool Exists() const;
  std::string Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key,
             const std::string& value) override;

 private:
  std::string path_;
};

// Writes every remembered option to the file.
void SaveSettings(OptionsModel& options, const std::string& ansiPath = SettingsFilePath());
// Reads the file into the options (the console shows them) when the file
// exists; true when it did.
bool LoadSettings(OptionsModel& options, const std::string& ansiPath = SettingsFilePath());

}  // namespace lumo
