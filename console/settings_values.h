// The settings file's portable half: which options are remembered (those
// the options model binds as remembered), under which section and key, how
// each value is written as text and how text read back (possibly hand-edited
// or damaged) becomes an option's value. The Win32 layer only moves texts in
// and out of the profile file.
#pragma once

#include <string>
#include <vector>

#include "console/options_model.h"

namespace lumo {

enum class SettingKind { CheckBox, Combo, Edit, Radio };

struct SettingsSection {
  SettingKind kind;
  const char* section;        // "选择框配置文件", ...
  const char* keyPrefix;      // "Lumo选择框配置", ...; the key adds the control's number
  const char* controlPrefix;  // "选择框", ...; the control name adds the same number
  std::vector<int> numbers;   // remembered controls, in writing order (ascending)
};

// The four sections in writing order.
const std::vector<SettingsSection>& SettingsSections();

std::string SettingKey(const SettingsSection& section, int number);
std::string SettingControl(const SettingsSection& section, int number);
// Whether a control name ("选择框30", ...) is remembered in the file.
bool IsPersistedControl(const std::string& control);

// Profile functions read at most this many bytes, terminator included.
constexpr size_t kSettingValueBuffer = 10240;

std::string EncodeCheck(bool checked);
// Only exactly "0" unchecks; anything else, empty included, checks.
bool DecodeCheck(const std::string& value);

std::string EncodeComboIndex(int index);
// The leading decimal number (0 when there is none), kept within the list:
// negative selects nothing (-1), past the last item selects the last item,
// and an empty list selects nothing.
int DecodeComboIndex(const std::string& value, int itemCount);

// An edit's text as one profile line: a line break would end the value and
// start a line of its own in the file, so the text is cut before it.
std::string EncodeEditText(const std::string& text);
// What the profile read returns for an edit: at most the buffer's length less
// the terminator, never cutting a UTF-8 character in two.
std::string DecodeEditText(const std::string& value);

class ProfileWriter {
 public:
  virtual ~ProfileWriter() = default;
  virtual void Write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

class ProfileReader {
 public:
  virtual ~ProfileReader() = default;
  // A missing key reads as an empty text.
  virtual std::string Read(const std::string& section, const std::string& key) = 0;
};

// Writes every remembered option, section by section, each section's
// controls in ascending number.
void SaveSettings(OptionsModel& options, ProfileWriter& writer);
// Reads every key back into the model, which shows each value in its
// control (without firing click handlers): combo boxes first, then check
// boxes, edits and radio buttons.
void LoadSettings(ProfileReader& reader, OptionsModel& options);

}  // namespace lumo
