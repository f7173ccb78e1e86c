#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "console_model.h"
#include "console/settings_values.h"
#include "engine/virtual_runtime.h"

namespace lumo {
namespace {

struct RecordingWriter : ProfileWriter {
  std::vector<std::tuple<std::string, std::string, std::string>> writes;
  void Write(const std::string& s, const std::string& k, const std::string& v) override {
    writes.emplace_back(s, k, v);
  }
};

struct MapReader : ProfileReader {
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::string Read(const std::string& s, const std::string& k) override {
    auto it = values.find({s, k});
    return it == values.end() ? std::string() : it->second;
  }
};

TEST(SettingsValues, SectionsKeysAndPersistedControls) {
  const auto& sections = SettingsSections();
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(std::string(sections[0].section), "选择框配置文件");
  EXPECT_EQ(std::string(sections[1].section), "组合框配置文件");
  EXPECT_EQ(std::string(sections[2].section), "编辑框配置文件");
  EXPECT_EQ(std::string(sections[3].section), "单选框配置文件");
  EXPECT_EQ(SettingKey(sections[0], 19), "Lumo选择框配置19");
  EXPECT_EQ(SettingKey(sections[1], 7), "Lumo组合框文件7");
  EXPECT_EQ(SettingKey(sections[2], 14), "Lumo配置文件14");
  EXPECT_EQ(SettingKey(sections[3], 6), "Lumo单选框配置6");
  EXPECT_EQ(SettingControl(sections[2], 14), "编辑框14");

  for (const char* kept : {"选择框1", "选择框29", "选择框33", "选择框35", "组合框2", "组合框8",
                           "编辑框7", "编辑框19", "单选框3", "单选框8", "单选框13", "单选框14"})
    EXPECT_TRUE(IsPersistedControl(kept)) << kept;
  for (const char* notKept : {"选择框30", "选择框31", "选择框36", "选择框37", "选择框38", "选择框39",
                              "组合框1", "编辑框6", "编辑框20", "编辑框21", "单选框2", "单选框9",
                              "按钮1"})
    EXPECT_FALSE(IsPersistedControl(notKept)) << notKept;
}

TEST(SettingsValues, CheckValues) {
  EXPECT_EQ(EncodeCheck(true), "1");
  EXPECT_EQ(EncodeCheck(false), "0");
  EXPECT_FALSE(DecodeCheck("0"));
  for (const char* checks : {"1", "2", "yes", "", "00", " 0", "0 ", "-0"})
    EXPECT_TRUE(DecodeCheck(checks)) << '"' << checks << '"';
}

TEST(SettingsValues, ComboValues) {
  EXPECT_EQ(EncodeComboIndex(5), "5");
  EXPECT_EQ(EncodeComboIndex(-1), "-1");
  EXPECT_EQ(EncodeComboIndex(-7), "-1");
  struct Case {
    const char* text;
    int items, index;
  };
  const Case cases[] = {
      {"0", 12, 0},      {"5", 12, 5},      {"11", 12, 11},   {"12", 12, 11},
      {"99", 12, 11},    {"-1", 12, -1},    {"-5", 12, -1},   {"-0", 12, 0},
      {"", 12, 0},       {"abc", 12, 0},    {"3abc", 12, 3},  {" 4", 12, 4},
      {"+2", 12, 2},     {"-", 12, 0},      {"99999999999999999999999", 12, 11},
      {"-99999999999999999999", 12, -1},    {"3", 0, -1},     {"3", 4, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeComboIndex(c.text, c.items), c.index) << '"' << c.text << "\" of " << c.items;
}

TEST(SettingsValues, EditValues) {
  EXPECT_EQ(EncodeEditText("12"), "12");
  EXPECT_EQ(EncodeEditText("完成"), "完成");
  EXPECT_EQ(EncodeEditText("3\r\n[选择框配置文件]"), "3");
  EXPECT_EQ(EncodeEditText("\nx"), "");
  EXPECT_EQ(DecodeEditText(""), "");
  EXPECT_EQ(DecodeEditText(std::string(10239, 'a')).size(), 10239u);
  EXPECT_EQ(DecodeEditText(std::string(20000, 'a')).size(), 10239u);
  std::string chinese = "a";
  for (int i = 0; i < 4000; ++i) chinese += "中";
  const std::string cut = DecodeEditText(chinese);
  EXPECT_EQ(cut.size(), 1u + 3 * 3412);
  EXPECT_EQ(cut, chinese.substr(0, cut.size()));
}

class SettingsFile : public ::testing::Test {
 protected:
  VirtualRuntime runtime;
};

TEST_F(SettingsFile, SaveWritesEveryPersistedControlInOrder) {
  ConsoleModel console(runtime);
  console.SetChecked("选择框1", true);
  console.SetChecked("选择框2", false);
  console.SetChecked("选择框30", true);
  console.SetComboIndex("组合框7", -1);
  console.SetComboIndex("组合框8", 3);
  console.SetText("编辑框14", "完成");
  console.SetChecked("单选框6", true);
  RecordingWriter writer;
  SaveSettings(console.options(), writer);
  ASSERT_EQ(writer.writes.size(), 32u + 7u + 13u + 8u);
  using W = std::tuple<std::string, std::string, std::string>;
  EXPECT_EQ(writer.writes[0], (W{"选择框配置文件", "Lumo选择框配置1", "1"}));
  EXPECT_EQ(writer.writes[1], (W{"选择框配置文件", "Lumo选择框配置2", "0"}));
  EXPECT_EQ(std::get<1>(writer.writes[29]), "Lumo选择框配置33");
  EXPECT_EQ(std::get<1>(writer.writes[31]), "Lumo选择框配置35");
  EXPECT_EQ(writer.writes[32 + 5], (W{"组合框配置文件", "Lumo组合框文件7", "-1"}));
  EXPECT_EQ(writer.writes[32 + 6], (W{"组合框配置文件", "Lumo组合框文件8", "3"}));
  EXPECT_EQ(writer.writes[39 + 7], (W{"编辑框配置文件", "Lumo配置文件14", "完成"}));
  EXPECT_EQ(writer.writes[52 + 3], (W{"单选框配置文件", "Lumo单选框配置6", "1"}));
  EXPECT_EQ(std::get<1>(writer.writes.back()), "Lumo单选框配置14");
  for (const W& w : writer.writes) EXPECT_NE(std::get<1>(w), "Lumo选择框配置30");
}

TEST_F(SettingsFile, SavedSettingsComeBackButUnpersistedControlsDoNot) {
  ConsoleModel saved(runtime);
  const std::vector<std::string> flipped = {"选择框2", "选择框21", "选择框35", "单选框4", "单选框13"};
  for (const auto& c : flipped) saved.SetChecked(c, !saved.IsChecked(c));
  saved.SetChecked("选择框30", true);
  saved.SetComboIndex("组合框2", 11);
  saved.SetComboIndex("组合框8", -1);
  saved.SetText("编辑框13", "7");
  saved.SetText("编辑框20", "12");
  RecordingWriter writer;
  SaveSettings(saved.options(), writer);
  MapReader reader;
  for (const auto& w : writer.writes)
    reader.values[{std::get<0>(w), std::get<1>(w)}] = std::get<2>(w);

  ConsoleModel loaded(runtime);
  LoadSettings(reader, loaded.options());
  for (const SettingsSection& s : SettingsSections()) {
    for (int n : s.numbers) {
      const std::string c = SettingControl(s, n);
      switch (s.kind) {
        case SettingKind::CheckBox:
        case SettingKind::Radio: EXPECT_EQ(loaded.IsChecked(c), saved.IsChecked(c)) << c; break;
        case SettingKind::Combo: EXPECT_EQ(loaded.ComboIndex(c), saved.ComboIndex(c)) << c; break;
        case SettingKind::Edit: EXPECT_EQ(loaded.Text(c), saved.Text(c)) << c; break;
      }
    }
  }
  EXPECT_TRUE(loaded.IsChecked("选择框21"));
  EXPECT_FALSE(loaded.IsChecked("选择框30"));
  EXPECT_EQ(loaded.Text("编辑框20"), ConsoleModel(runtime).Text("编辑框20"));
}

TEST_F(SettingsFile, AHandWrittenFileWithOneKeyChecksEverythingElse) {
  MapReader reader;
  reader.values[{"选择框配置文件", "Lumo选择框配置2"}] = "0";
  ConsoleModel console(runtime);
  console.SetComboIndex("组合框3", 5);
  LoadSettings(reader, console.options());
  for (const SettingsSection& s : SettingsSections()) {
    for (int n : s.numbers) {
      const std::string c = SettingControl(s, n);
      switch (s.kind) {
        case SettingKind::CheckBox:
        case SettingKind::Radio: EXPECT_EQ(console.IsChecked(c), c != "选择框2") << c; break;
        case SettingKind::Combo: EXPECT_EQ(console.ComboIndex(c), 0) << c; break;
        case SettingKind::Edit: EXPECT_EQ(console.Text(c), "") << c; break;
      }
    }
  }
  EXPECT_FALSE(console.IsChecked("选择框30"));
}

TEST_F(SettingsFile, LoadShowsCombosFirstAndKeepsThemInTheirLists) {
  // What the console is asked to show, in order.
  struct Recorder : OptionsView {
    std::vector<std::string> shown;
    void ShowOption(int slot, const OptionValue& v) override {
      const std::string c = OptionBindings()[static_cast<size_t>(slot)].control;
      const char kind = c.compare(0, 9, "组合框") == 0 ? 'c' : c.compare(0, 9, "编辑框") == 0 ? 'e' : 'b';
      shown.push_back(c + "=" +
                      (kind == 'c' ? std::to_string(v.index) : kind == 'e' ? v.text : (v.checked ? "1" : "0")));
    }
    void ShowLabel(const char*, const std::string&) override {}
  } recorder;
  OptionsModel options;
  options.SetView(&recorder);
  MapReader reader;
  reader.values[{"组合框配置文件", "Lumo组合框文件2"}] = "99";  // 12 technologies
  reader.values[{"组合框配置文件", "Lumo组合框文件3"}] = "-1";
  reader.values[{"组合框配置文件", "Lumo组合框文件7"}] = "1";
  LoadSettings(reader, options);
  ASSERT_EQ(recorder.shown.size(), 60u);
  EXPECT_EQ(recorder.shown[0], "组合框2=11");
  EXPECT_EQ(recorder.shown[1], "组合框3=-1");
  EXPECT_EQ(recorder.shown[5], "组合框7=1");
  EXPECT_EQ(recorder.shown[7], "选择框1=1");
  EXPECT_EQ(recorder.shown[7 + 32], "编辑框7=");
  EXPECT_EQ(recorder.shown[7 + 32 + 13], "单选框3=1");
  EXPECT_EQ(options.Index(Option::kTechChoice1), 11);
  EXPECT_EQ(options.Index(Option::kReturnEvery), 1);
}

}  // namespace
}  // namespace lumo
