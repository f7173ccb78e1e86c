// libFuzzer target over the settings values: every text a hand-edited or
// damaged settings file can hold goes through the decoders and through a
// whole LoadSettings, and what comes out must be a state the console can
// take. A broken rule aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_layout.h"
#include "console/settings_values.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void CheckEdit(const std::string& value) {
  const std::string read = lumo::DecodeEditText(value);
  Require(read.size() < lumo::kSettingValueBuffer);
  Require(value.compare(0, read.size(), read) == 0);
  if (read.size() < value.size()) {
    Require(!IsContinuation(value[read.size()]));
  }
  const std::string written = lumo::EncodeEditText(value);
  Require(written.find_first_of("\r\n") == std::string::npos);
  Require(value.compare(0, written.size(), written) == 0);
}

void CheckCombo(const std::string& value, int items) {
  const int index = lumo::DecodeComboIndex(value, items);
  Require(index >= -1);
  Require(index < (items > 0 ? items : 0));
  if (items <= 0) Require(index == -1);
  // What is written reads back as itself.
  Require(lumo::DecodeComboIndex(lumo::EncodeComboIndex(index), items) == index);
}

struct Reader : lumo::ProfileReader {
  std::vector<std::string> values;
  size_t next = 0;
  std::string Read(const std::string&, const std::string&) override {
    if (values.empty()) return std::string();
    return values[next++ % values.size()];
  }
};

// Every value loading shows must be one the console can take.
struct Target : lumo::OptionsView {
  int calls = 0;
  void ShowOption(int slot, const lumo::OptionValue& value) override {
    const lumo::OptionBinding& b = lumo::OptionBindings().at(static_cast<size_t>(slot));
    Require(lumo::IsPersistedControl(b.control));
    const lumo::ControlDef* def = lumo::FindControlDef(b.control);
    Require(def != nullptr);
    if (def->kind == lumo::ControlKind::Combo) {
      const int items = static_cast<int>(lumo::ComboItems(*def).size());
      Require(value.index >= -1 && value.index < items);
    }
    Require(value.text.size() < lumo::kSettingValueBuffer);
    ++calls;
  }
  void ShowLabel(const char*, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte is the combo box's item count (signed, so empty and
  // nonsense lists come up too); the rest are values separated by NUL bytes.
  const int items = static_cast<int8_t>(data[0]);
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  Reader reader;
  size_t start = 0;
  for (;;) {
    const size_t end = rest.find('\0', start);
    reader.values.push_back(rest.substr(start, end == std::string::npos ? std::string::npos
                                                                         : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Long values are what the edit decoder cuts; build them from short input.
  if (!reader.values.empty() && reader.values.back().size() > 0 &&
      reader.values.back()[0] == '*') {
    std::string big;
    while (big.size() < 2 * lumo::kSettingValueBuffer) big += reader.values.back();
    reader.values.push_back(big);
  }
  for (const std::string& value : reader.values) {
    Require(lumo::DecodeCheck(value) == (value != "0"));
    CheckCombo(value, items);
    CheckEdit(value);
  }
  Target target;
  lumo::OptionsModel options;
  options.SetView(&target);
  lumo::LoadSettings(reader, options);
  Require(target.calls == 32 + 7 + 13 + 8);
  return 0;
}
