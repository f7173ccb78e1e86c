// The settings file on disk: the console's options through a save and a load
// into a new console, hand-written and damaged files, a file that cannot be
// written, and the bytes of the file in the ANSI code page (GBK here).
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "console/console_win32.h"
#include "console/settings_file_win32.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

std::string Gbk(const std::string& utf8) {
  std::wstring wide = Widen(utf8);
  int n = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

std::string Ansi(const std::wstring& path) { return Narrow(path); }

std::string FileBytes(const std::wstring& path) {
  std::ifstream in(Ansi(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets options as loading does: in the model, which the console shows.
struct OptionSetter {
  ConsoleWindow& console;
  OptionValue ValueOf(const std::string& control) {
    return console.options().Value(OptionSlotOf(control));
  }
  void Put(const std::string& control, const OptionValue& value) {
    ASSERT_GE(OptionSlotOf(control), 0) << control;
    console.options().Set(OptionSlotOf(control), value);
  }
  void SetChecked(const std::string& control, bool checked) {
    OptionValue value = ValueOf(control);
    value.checked = checked;
    Put(control, value);
  }
  void SetComboIndex(const std::string& control, int index) {
    OptionValue value = ValueOf(control);
    value.index = index;
    Put(control, value);
  }
  void SetText(const std::string& control, const std::string& text) {
    OptionValue value = ValueOf(control);
    value.text = text;
    Put(control, value);
  }
};

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 936u) << "the test session runs in the Chinese code page";
    path = lumo_test::TempFilePath(L"Lumo_or") + L".ini";
  }
  void TearDown() override {
    Close();
    DeleteFileW(path.c_str());
  }
  ConsoleWindow& Open(ConsoleVariant variant) {
    Close();
    console = ConsoleWindow::Create(variant);
    // The test cannot go on without its console: end it here, as a failure.
    if (!console) throw std::runtime_error("the console window was not created");
    return *console;
  }
  void Close() {
    if (!console) return;
    DestroyWindow(console->window());
    console = nullptr;
    MSG msg;  // the closed console's quit request belongs to the assistant's loop
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  bool Load() { return LoadSettings(console->options(), Ansi(path)); }
  static int ItemCount(ConsoleWindow& c, const std::string& combo) {
    return static_cast<int>(SendMessageW(c.Control(combo), CB_GETCOUNT, 0, 0));
  }
  static bool DefaultChecked(const std::string& control) {
    return FindControlDef(control)->checked;
  }

  std::wstring path;
  ConsoleWindow* console = nullptr;
};

// Options changed on one variant come back on a new console of the other;
// the controls that are not remembered come back at their defaults.
TEST_F(SettingsFileTest, RoundTripIntoANewConsoleOfTheOtherVariant) {
  ConsoleWindow& xp = Open(ConsoleVariant::XP);
  OptionSetter set{xp};
  set.SetChecked("选择框2", false);           // 升级建筑, checked by default
  set.SetChecked("选择框21", true);           // 是否记忆配置
  set.SetChecked("选择框35", false);          // 招兵
  set.SetChecked("选择框30", !DefaultChecked("选择框30"));  // 锁屏, not remembered
  set.SetChecked("选择框38", !DefaultChecked("选择框38"));  // multiplayer arena, not remembered
  const int last = ItemCount(xp, "组合框2") - 1;
  ASSERT_GT(last, 1);
  set.SetComboIndex("组合框2", last);
  set.SetComboIndex("组合框7", 1);
  set.SetComboIndex("组合框8", -1);
  set.SetText("编辑框14", "23");
  set.SetText("编辑框13", "第7层");
  set.SetText("编辑框20", "5");               // multiplayer arena hour, not remembered
  set.SetChecked("单选框4", true);
  set.SetChecked("单选框3", false);
  SaveSettings(xp.options(), Ansi(path));

  ConsoleWindow& win7 = Open(ConsoleVariant::Win7);
  ASSERT_TRUE(Load());
  EXPECT_FALSE(win7.IsChecked("选择框2"));
  EXPECT_TRUE(win7.IsChecked("选择框21"));
  EXPECT_FALSE(win7.IsChecked("选择框35"));
  EXPECT_EQ(win7.IsChecked("选择框30"), DefaultChecked("选择框30"));
  EXPECT_EQ(win7.IsChecked("选择框38"), DefaultChecked("选择框38"));
  EXPECT_EQ(win7.ComboIndex("组合框2"), last);
  EXPECT_EQ(win7.ComboIndex("组合框7"), 1);
  EXPECT_EQ(win7.ComboIndex("组合框8"), -1);
  EXPECT_EQ(win7.ComboIndex("组合框3"), 0);
  EXPECT_EQ(win7.Text("编辑框14"), "23");
  EXPECT_EQ(win7.Text("编辑框13"), "第7层");
  EXPECT_EQ(win7.Text("编辑框20"), ControlText(*FindControlDef("编辑框20"), ConsoleVariant::Win7));
  EXPECT_TRUE(win7.IsChecked("单选框4"));
  EXPECT_FALSE(win7.IsChecked("单选框3"));
  // Every other remembered box and radio button keeps its default.
  const std::map<std::string, bool> changed = {
      {"选择框2", false}, {"选择框21", true}, {"选择框35", false}, {"单选框3", false}, {"单选框4", true}};
  for (const SettingsSection& s : SettingsSections()) {
    if (s.kind != SettingKind::CheckBox && s.kind != SettingKind::Radio) continue;
    for (int n : s.numbers) {
      std::string control = SettingControl(s, n);
      auto it = changed.find(control);
      EXPECT_EQ(win7.IsChecked(control), it != changed.end() ? it->second : DefaultChecked(control))
          << control;
    }
  }
}

// A file that the build before the options model saved (its fixture, made
// with non-default values of every kind: both radio buttons of a pair
// checked, no crop chosen, Chinese text and an emptied edit) loads into a
// console and saves back byte for byte: into itself and into a new file,
// from either variant.
TEST_F(SettingsFileTest, AFileOfTheEarlierBuildComesBackByteForByte) {
  const std::wstring fixture = Widen(LUMO_SETTINGS_FIXTURE);
  const std::string before = FileBytes(fixture);
  ASSERT_GT(before.size(), 1000u) << LUMO_SETTINGS_FIXTURE;
  const std::wstring fresh = path + L".new";
  for (ConsoleVariant variant : {ConsoleVariant::XP, ConsoleVariant::Win7}) {
    SCOPED_TRACE(variant == ConsoleVariant::XP ? "XP" : "WIN7+");
    ASSERT_TRUE(CopyFileW(fixture.c_str(), path.c_str(), FALSE));
    DeleteFileW(fresh.c_str());
    ConsoleWindow& c = Open(variant);
    ASSERT_TRUE(Load());
    // The values reached the controls, as the player sees them.
    EXPECT_FALSE(c.IsChecked("选择框33"));
    EXPECT_TRUE(c.IsChecked("单选框3"));
    EXPECT_TRUE(c.IsChecked("单选框4"));
    EXPECT_EQ(c.ComboIndex("组合框8"), -1);
    EXPECT_EQ(c.Text("编辑框13"), "第7层");
    EXPECT_FALSE(c.options().Maze().resetMaze);
    EXPECT_EQ(c.options().Maze().floorText, "第7层");
    SaveSettings(c.options(), Ansi(path));
    EXPECT_EQ(FileBytes(path), before);
    SaveSettings(c.options(), Ansi(fresh));
    EXPECT_EQ(FileBytes(fresh), before);
  }
  DeleteFileW(fresh.c_str());
}

// A change the player makes in a control is in the options at once, and in
// the next save.
TEST_F(SettingsFileTest, AClickInTheConsoleIsSavedFromTheOptions) {
  ConsoleWindow& c = Open(ConsoleVariant::XP);
  ASSERT_TRUE(c.options().Maze().resetMaze);
  SendMessageW(c.Control("选择框33"), BM_CLICK, 0, 0);  // 是否重置迷宫
  EXPECT_FALSE(c.options().Maze().resetMaze);
  SendMessageW(c.Control("单选框13"), BM_CLICK, 0, 0);  // 做紫色
  EXPECT_TRUE(c.options().Bounty().purpleOnly);
  SendMessageW(c.Control("单选框14"), BM_CLICK, 0, 0);  // 做任何颜色: the pair's other
  EXPECT_FALSE(c.options().Bounty().purpleOnly);
  SaveSettings(c.options(), Ansi(path));
  ProfileFile file(Ansi(path));
  EXPECT_EQ(file.Read("选择框配置文件", "Lumo选择框配置33"), "0");
  EXPECT_EQ(file.Read("单选框配置文件", "Lumo单选框配置13"), "0");
  EXPECT_EQ(file.Read("单选框配置文件", "Lumo单选框配置14"), "1");
}

TEST_F(SettingsFileTest, NoFileLoadsNothing) {
  ConsoleWindow& c = Open(ConsoleVariant::XP);
  c.SetText("编辑框14", "8");
  EXPECT_FALSE(Load());
  EXPECT_EQ(c.Text("编辑框14"), "8");
}

// A file holding one key: that box unchecked, every other remembered box and
// radio button checked (both buttons of each pair: each radio button takes
// its own state), the edits emptied, the combo boxes on their first item.
// The pairs still work as one choice for the user afterwards.
TEST_F(SettingsFileTest, HandWrittenFileWithOneKey) {
  ASSERT_TRUE(lumo_test::WriteFileBytes(
      path, Gbk("[选择框配置文件]\r\nLumo选择框配置2=0\r\n")));
  for (ConsoleVariant variant : {ConsoleVariant::XP, ConsoleVariant::Win7}) {
    SCOPED_TRACE(variant == ConsoleVariant::XP ? "XP" : "WIN7+");
    ConsoleWindow& c = Open(variant);
    OptionSetter set{c};
    set.SetComboIndex("组合框5", 2);
    ASSERT_TRUE(Load());
    for (const SettingsSection& s : SettingsSections()) {
      for (int n : s.numbers) {
        std::string control = SettingControl(s, n);
        switch (s.kind) {
          case SettingKind::CheckBox:
          case SettingKind::Radio: EXPECT_EQ(c.IsChecked(control), control != "选择框2") << control; break;
          case SettingKind::Combo: EXPECT_EQ(c.ComboIndex(control), 0) << control; break;
          case SettingKind::Edit: EXPECT_EQ(c.Text(control), "") << control; break;
        }
      }
    }
    SendMessageW(c.Control("单选框14"), BM_CLICK, 0, 0);  // 做任何颜色
    EXPECT_TRUE(c.IsChecked("单选框14"));
    EXPECT_FALSE(c.IsChecked("单选框13"));
  }
}

TEST_F(SettingsFileTest, ValuesAsTheyAreRead) {
  ASSERT_TRUE(lumo_test::WriteFileBytes(
      path, Gbk("[选择框配置文件]\r\nLumo选择框配置2=2\r\nLumo选择框配置3=yes\r\n"
                "Lumo选择框配置4=0\r\nLumo选择框配置5=\r\nLumo选择框配置6=00\r\n"
                "[组合框配置文件]\r\nLumo组合框文件2=-1\r\nLumo组合框文件3=99\r\n"
                "Lumo组合框文件4=abc\r\nLumo组合框文件5=2层\r\n"
                "[编辑框配置文件]\r\nLumo配置文件7=12abc\r\n"
                "[单选框配置文件]\r\nLumo单选框配置3=0\r\nLumo单选框配置4=no\r\n")));
  ConsoleWindow& c = Open(ConsoleVariant::XP);
  ASSERT_TRUE(Load());
  struct { const char* control; bool checked; } checks[] = {
      {"选择框2", true}, {"选择框3", true}, {"选择框4", false}, {"选择框5", true},
      {"选择框6", true}, {"单选框3", false}, {"单选框4", true}};
  for (const auto& row : checks) EXPECT_EQ(c.IsChecked(row.control), row.checked) << row.control;
  EXPECT_EQ(c.ComboIndex("组合框2"), -1);
  EXPECT_EQ(c.ComboIndex("组合框3"), ItemCount(c, "组合框3") - 1);
  EXPECT_EQ(c.ComboIndex("组合框4"), 0);
  EXPECT_EQ(c.ComboIndex("组合框5"), 2);
  EXPECT_EQ(c.Text("编辑框7"), "12abc");
}

// Keys of other sections and other keys of our sections survive a save byte
// for byte; ours are written in GBK and read back as they were.
TEST_F(SettingsFileTest, FileBytesInGbkAndOtherKeysLeftAlone) {
  const std::string others = Gbk("[其他设置]\r\n窗口位置=左上角\r\n");
  const std::string ourOther = Gbk("Lumo选择框配置30=锁定");
  ASSERT_TRUE(lumo_test::WriteFileBytes(path, others + Gbk("[选择框配置文件]\r\n") + ourOther + "\r\n"));
  ConsoleWindow& c = Open(ConsoleVariant::XP);
  c.SetText("编辑框13", "地下二层");
  SaveSettings(c.options(), Ansi(path));

  const std::string bytes = FileBytes(path);
  EXPECT_EQ(bytes.compare(0, others.size(), others), 0) << bytes;
  EXPECT_NE(bytes.find(ourOther), std::string::npos);
  EXPECT_NE(bytes.find(Gbk("[编辑框配置文件]")), std::string::npos);
  EXPECT_NE(bytes.find(Gbk("Lumo配置文件13=地下二层")), std::string::npos);
  EXPECT_NE(bytes.find(Gbk("Lumo组合框文件7=0")), std::string::npos);
  EXPECT_EQ(bytes.find("\xE5\x9C\xB0"), std::string::npos) << "no UTF-8 in the file";

  char value[64] = {};
  GetPrivateProfileStringA(Gbk("其他设置").c_str(), Gbk("窗口位置").c_str(), "", value, 64,
                           Ansi(path).c_str());
  EXPECT_EQ(std::string(value), Gbk("左上角"));
  ProfileFile file(Ansi(path));
  EXPECT_EQ(file.Read("编辑框配置文件", "Lumo配置文件13"), "地下二层");
  EXPECT_EQ(file.Read("选择框配置文件", "Lumo选择框配置30"), "锁定");
  EXPECT_EQ(file.Read("选择框配置文件", "Lumo选择框配置99"), "");
}

// A settings path that cannot be written (a folder stands in its place):
// saving fails quietly and leaves nothing behind.
TEST_F(SettingsFileTest, UnwritableFileFailsSilently) {
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  ConsoleWindow& c = Open(ConsoleVariant::XP);
  SaveSettings(c.options(), Ansi(path));
  EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(Load());
  Close();
  RemoveDirectoryW(path.c_str());
}

// Damaged files load without harm: garbage bytes, a value longer than the
// read buffer (cut, never past it, never in the middle of a character).
TEST_F(SettingsFileTest, DamagedFilesLoad) {
  std::string garbage = Gbk("[编辑框配置文件]\r\nLumo配置文件8=");
  for (int i = 0; i < 600; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  garbage += "\r\n" + Gbk("[编辑框配置文件]\r\nLumo配置文件9=") + std::string(3, '\x81') + "\r\n";
  ASSERT_TRUE(lumo_test::WriteFileBytes(path, garbage));
  ConsoleWindow& c = Open(ConsoleVariant::XP);
  ASSERT_TRUE(Load());
  EXPECT_TRUE(c.IsChecked("选择框2"));

  std::string longValue;
  for (int i = 0; i < 6000; ++i) longValue += "层";  // 12000 bytes in GBK
  ASSERT_TRUE(lumo_test::WriteFileBytes(
      path, Gbk("[编辑框配置文件]\r\nLumo配置文件7=" + longValue + "\r\nLumo配置文件8=9\r\n")));
  ASSERT_TRUE(Load());
  const std::string text = c.Text("编辑框7");
  EXPECT_GT(text.size(), 3000u);
  EXPECT_LE(text.size(), kSettingValueBuffer - 1);
  EXPECT_EQ(text.size() % 3, 0u) << "whole characters only";
  EXPECT_EQ(longValue.compare(0, text.size(), text), 0);
  EXPECT_EQ(c.Text("编辑框8"), "9");
}

TEST(SettingsFilePath, BesideTheExecutable) {
  std::string dir = Narrow(lumo_test::ExecutableDirectory());
  EXPECT_EQ(SettingsFilePath(), ToAnsi(dir) + "Lumo_or.ini");
}

}  // namespace
}  // namespace lumo
