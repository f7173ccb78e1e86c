#include "console/settings_values.h"

#include <algorithm>
#include <climits>

#include "console/console_layout.h"

namespace lumo {

namespace {

// The numbers of the remembered controls whose names begin with the prefix,
// ascending.
std::vector<int> RememberedNumbers(const char* controlPrefix) {
  const std::string prefix = controlPrefix;
  std::vector<int> numbers;
  for (const OptionBinding& b : OptionBindings()) {
    const std::string control = b.control;
    if (!b.remembered || control.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = control.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    numbers.push_back(std::stoi(digits));
  }
  std::sort(numbers.begin(), numbers.end());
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
  static const std::vector<SettingsSection> sections = [] {
    std::vector<SettingsSection> all = {
        {SettingKind::CheckBox, "选择框配置文件", "Lumo选择框配置", "选择框", {}},
        {SettingKind::Combo, "组合框配置文件", "Lumo组合框文件", "组合框", {}},
        {SettingKind::Edit, "编辑框配置文件", "Lumo配置文件", "编辑框", {}},
        {SettingKind::Radio, "单选框配置文件", "Lumo单选框配置", "单选框", {}},
    };
    for (SettingsSection& s : all) s.numbers = RememberedNumbers(s.controlPrefix);
    return all;
  }();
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

void SaveSettings(OptionsModel& options, ProfileWriter& writer) {
  for (const SettingsSection& s : SettingsSections()) {
    for (int n : s.numbers) {
      const OptionValue value = options.Value(OptionSlotOf(SettingControl(s, n)));
      std::string text;
      switch (s.kind) {
        case SettingKind::CheckBox:
        case SettingKind::Radio: text = EncodeCheck(value.checked); break;
        case SettingKind::Combo: text = EncodeComboIndex(value.index); break;
        case SettingKind::Edit: text = EncodeEditText(value.text); break;
      }
      writer.Write(s.section, SettingKey(s, n), text);
    }
  }
}

void LoadSettings(ProfileReader& reader, OptionsModel& options) {
  for (SettingKind kind :
       {SettingKind::Combo, SettingKind::CheckBox, SettingKind::Edit, SettingKind::Radio}) {
    const SettingsSection& s = *FindSection(kind);
    for (int n : s.numbers) {
      const std::string control = SettingControl(s, n);
      const int slot = OptionSlotOf(control);
      const std::string text = reader.Read(s.section, SettingKey(s, n));
      OptionValue value = options.Value(slot);
      switch (kind) {
        case SettingKind::CheckBox:
        case SettingKind::Radio: value.checked = DecodeCheck(text); break;
        case SettingKind::Combo: {
          const ControlDef* def = FindControlDef(control);
          const int items = def != nullptr ? static_cast<int>(ComboItems(*def).size()) : 0;
          value.index = DecodeComboIndex(text, items);
          break;
        }
        case SettingKind::Edit: value.text = DecodeEditText(text); break;
      }
      options.Set(slot, value);
    }
  }
}

}  // namespace lumo
