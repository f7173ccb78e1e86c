#include "console/settings_values.h"

#include <algorithm>
#include <climits>

namespace lumo {

namespace {

std::vector<int> Range(int from, int to, std::vector<int> more = {}) {
  std::vector<int> numbers;
  for (int n = from; n <= to; ++n) numbers.push_back(n);
  numbers.insert(numbers.end(), more.begin(), more.end());
  return numbers;
}

const SettingsSection* FindSection(SettingKind kind) {
  for (const SettingsSection& s : SettingsSections()) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

}  // namespace

const std::vector<SettingsSection>& SettingsSections() {
  static const std::vector<SettingsSection> sections = {
      {SettingKind::CheckBox, "选择框配置文件", "Lumo选择框配置", "选择框", Range(1, 29, {33, 34, 35})},
      {SettingKind::Combo, "组合框配置文件", "Lumo组合框文件", "组合框", Range(2, 8)},
      {SettingKind::Edit, "编辑框配置文件", "Lumo配置文件", "编辑框", Range(7, 19)},
      {SettingKind::Radio, "单选框配置文件", "Lumo单选框配置", "单选框", Range(3, 8, {13, 14})},
  };
  return sections;
}

std::string SettingKey(const SettingsSection& section, int number) {
  return section.keyPrefix + std::to_string(number);
}

std::string SettingControl(const SettingsSection& section, int number) {
  return section.controlPrefix + std::to_string(number);
}

bool IsPersistedControl(const std::string& control) {
  for (const SettingsSection& s : SettingsSections()) {
    for (int n : s.numbers) {
      if (SettingControl(s, n) == control) return true;
    }
  }
  return false;
}

std::string EncodeCheck(bool checked) { return checked ? "1" : "0"; }

bool DecodeCheck(const std::string& value) { return value != "0"; }

std::string EncodeComboIndex(int index) { return std::to_string(index < 0 ? -1 : index); }

int DecodeComboIndex(const std::string& value, int itemCount) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  // Saturates: an overlong number is simply far past the last item.
  long long number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    number = std::min<long long>(number * 10 + (value[i] - '0'), INT_MAX);
  }
  if (negative && number > 0) return -1;
  if (itemCount <= 0) return -1;
  return static_cast<int>(std::min<long long>(number, itemCount - 1));
}

std::string EncodeEditText(const std::string& text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

std::string DecodeEditText(const std::string& value) {
  const size_t limit = kSettingValueBuffer - 1;
  if (value.size() <= limit) return value;
  size_t cut = limit;
  // Step back over continuation bytes to the start of the cut character.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return value.substr(0, cut);
}

void SaveSettings(ControlAccess& console, ProfileWriter& writer) {
  for (const SettingsSection& s : SettingsSections()) {
    for (int n : s.numbers) {
      const std::string control = SettingControl(s, n);
      std::string value;
      switch (s.kind) {
        case SettingKind::CheckBox:
        case SettingKind::Radio: value = EncodeCheck(console.IsChecked(control)); break;
        case SettingKind::Combo: value = EncodeComboIndex(console.ComboIndex(control)); break;
        case SettingKind::Edit: value = EncodeEditText(console.Text(control)); break;
      }
      writer.Write(s.section, SettingKey(s, n), value);
    }
  }
}

void LoadSettings(ProfileReader& reader, SettingsTarget& target) {
  for (SettingKind kind :
       {SettingKind::Combo, SettingKind::CheckBox, SettingKind::Edit, SettingKind::Radio}) {
    const SettingsSection& s = *FindSection(kind);
    for (int n : s.numbers) {
      const std::string control = SettingControl(s, n);
      const std::string value = reader.Read(s.section, SettingKey(s, n));
      switch (kind) {
        case SettingKind::CheckBox:
        case SettingKind::Radio: target.SetChecked(control, DecodeCheck(value)); break;
        case SettingKind::Combo:
          target.SetComboIndex(control, DecodeComboIndex(value, target.ComboItemCount(control)));
          break;
        case SettingKind::Edit: target.SetText(control, DecodeEditText(value)); break;
      }
    }
  }
}

}  // namespace lumo
