// Several accounts on one PC: three assistants from three folders, each
// with its stand-in game inside its process, started one after another.
// Each binds to its own game window, passing by those already claimed, and
// plays the building and tax tasks of the city with every click in its own
// window; a killed assistant's claim ends with it; a fourth one takes the
// window its "绑定窗口标题" names; a second start from a folder in use only
// says so and writes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamewindow/host_choice.h"
#include "platform/console_variant.h"
#include "platform/text_conversion_win32.h"
#include "startup/folder_lock.h"
#include "tests/support/assistant_run.h"
#include "tests/support/expected_input.h"
#include "tests/support/input_lines.h"
#include "tests/support/scenario_files.h"
#include "tests/support/scene_targets.h"

namespace {

using lumo::ConsoleVariant;
using lumo_test::InputRow;
using lumo_test::SceneTarget;
using lumo_test::Search;
using lumo_test::WaitUntil;

constexpr int32_t kNoticeGreen = 0x25EF04;  // 可征收

SceneTarget CityText(const char* scene, const char* name, int32_t ink = lumo::kAnyInkColour) {
  return {scene, name, Search::kOneCaptureText, ink};
}
InputRow Click(const char* task, SceneTarget target, int32_t dx = 0, int32_t dy = 0) {
  InputRow row = lumo_test::ClickAt(target, dx, dy);
  row.note = task;
  return row;
}
InputRow Esc(const char* task) {
  InputRow row = lumo_test::KeyRow(VK_ESCAPE);
  row.note = task;
  return row;
}

// The building and tax tasks on city.scn, as the city lap plays them on the
// XP console.
const std::vector<InputRow>& BuildingAndTax() {
  static const std::vector<InputRow> rows = {
      Click("building", CityText("city", "txt_interior_hall")),
      Click("building", CityText("hall", "txt_time_required"), 257, -26),
      Esc("building"),
      Click("building", CityText("city", "txt_barracks")),
      Click("building", CityText("barracks", "txt_time_required"), 177, -26),
      Esc("building"),
      Click("tax", CityText("city", "txt_can_levy", kNoticeGreen)),
      Click("tax", CityText("levy", "txt_time_required"), 218, 247),
      Esc("tax"),
  };
  return rows;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& message) {
  for (const std::string& line : lines)
    if (lumo_test::ClockMessage(line) == message) return true;
  return false;
}

// Whether another process (or this one) holds the host window's claim.
bool Claimed(HWND host) {
  const std::string name =
      lumo::HostClaimName(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host)));
  HANDLE claim = OpenMutexW(SYNCHRONIZE, FALSE, lumo::Widen(name).c_str());
  if (!claim) return false;
  CloseHandle(claim);
  return true;
}

// Every file under a folder with its size and last write, to see that
// nothing was written.
std::map<std::wstring, std::wstring> FolderState(const std::wstring& folder) {
  std::map<std::wstring, std::wstring> state;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return state;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    state[name] = std::to_wstring(found.nFileSizeLow) + L" " +
                  std::to_wstring(found.ftLastWriteTime.dwLowDateTime) + L" " +
                  std::to_wstring(found.ftLastWriteTime.dwHighDateTime);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (const auto& inner : FolderState(folder + L"\\" + name))
        state[name + L"\\" + inner.first] = inner.second;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return state;
}

// The message box of a process, and its text.
HWND MessageBoxOf(DWORD pid) {
  struct Search {
    DWORD pid;
    HWND found;
  } s{pid, nullptr};
  EnumWindows(
      [](HWND w, LPARAM l) -> BOOL {
        auto* s = reinterpret_cast<Search*>(l);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        wchar_t name[16] = {};
        GetClassNameW(w, name, 16);
        if (owner == s->pid && std::wstring(name) == L"#32770" && IsWindowVisible(w)) {
          s->found = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

TEST(MultiAccountE2E, EachAssistantPlaysItsOwnGameWindow) {
  const std::string scenario =
      lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/city.scn"));
  ASSERT_FALSE(scenario.empty()) << "cannot read standin/scenes/city.scn";
  const lumo_test::ExpectedInput expected =
      lumo_test::ExpectInputAt(ConsoleVariant::XP, scenario, BuildingAndTax());
  if (HasFailure()) return;

  lumo_test::ReportedWindowsVersion version(lumo_test::kXpVersion);
  ASSERT_TRUE(version.ok());
  lumo_test::AssistantOptions options;
  options.checked = {"选择框2", "选择框6"};  // 升级建筑, 征收
  options.edits["编辑框11"] = "1";

  // Three accounts, started one after another: each later one meets the
  // earlier ones' claimed windows first.
  const wchar_t* const titles[] = {L"Lumo 账号一", L"Lumo 账号二", L"Lumo 账号三"};
  std::vector<std::unique_ptr<lumo_test::AssistantRun>> runs;
  for (const wchar_t* title : titles) {
    lumo_test::StandInOptions standIn;
    standIn.scenario = scenario;
    standIn.title = title;
    standIn.x = 40 * static_cast<int>(runs.size());
    runs.push_back(std::make_unique<lumo_test::AssistantRun>());
    ASSERT_TRUE(runs.back()->Start(standIn, options)) << lumo::Narrow(title);
    EXPECT_TRUE(runs.back()->WaitForLogLine(lumo::BoundHostMessage(lumo::Narrow(title)), 10000))
        << lumo::Narrow(title) << " is not bound to its own window";
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_TRUE(Claimed(runs[i]->standIn().host())) << i;
    // Bound to one window only.
    int bound = 0;
    for (const std::string& line : runs[i]->LogLines())
      bound += lumo_test::ClockMessage(line).rfind("]已绑定游戏窗口：", 0) == 0 ? 1 : 0;
    EXPECT_EQ(bound, 1) << i;
  }

  // A second start from the second account's folder (its name spelt in
  // capitals) says so and ends having written nothing.
  {
    const std::wstring folder = runs[1]->folder();
    std::wstring upper = folder;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    const auto before = FolderState(folder);
    PROCESS_INFORMATION second = {};
    ASSERT_TRUE(lumo_test::StartProgram(upper + L"\\assistant.exe", L"", second));
    HWND box = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (box = MessageBoxOf(second.dwProcessId)) != nullptr; },
                          60000));
    wchar_t text[512] = {};
    if (box) GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_EQ(lumo::Narrow(text), lumo::kFolderTakenText);
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForSingleObject(second.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(second.hProcess, &code);
    EXPECT_EQ(code, 1u);
    if (WaitForSingleObject(second.hProcess, 0) != WAIT_OBJECT_0) {
      TerminateProcess(second.hProcess, 99);
      WaitForSingleObject(second.hProcess, 10000);
    }
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
    EXPECT_TRUE(FolderState(folder) == before) << "the second start wrote in the folder";
  }

  // All three play at once; every click lands in its own window: a click of
  // another one would show as a line more in the same stretch.
  for (auto& run : runs) run->PressStart();
  const size_t lapLines = expected.lines.size();
  auto received = [&](size_t i) {
    return lumo_test::InputLines(runs[i]->standIn().Messages());
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (size_t i = 0; i < runs.size(); ++i)
          if (received(i).size() < lapLines) return false;
        return true;
      },
      180000));
  for (size_t i = 0; i < runs.size(); ++i) {
    std::vector<std::string> lines = received(i);
    if (lines.size() > lapLines) lines.resize(lapLines);
    const std::string difference = lumo_test::InputDifference(expected.lines, lines, expected.notes);
    if (!difference.empty()) ADD_FAILURE() << "assistant " << i + 1 << ":\n" << difference;
    EXPECT_TRUE(HasLine(runs[i]->LogLines(), "]征收中")) << i;
  }

  // The first one killed: its claim ends with it.
  const HWND firstHost = runs[0]->standIn().host();
  ASSERT_TRUE(TerminateProcess(runs[0]->standIn().process(), 9));
  ASSERT_EQ(WaitForSingleObject(runs[0]->standIn().process(), 20000), WAIT_OBJECT_0);
  EXPECT_TRUE(WaitUntil([&] { return !Claimed(firstHost); }, 10000));
  EXPECT_TRUE(Claimed(runs[1]->standIn().host()));
  EXPECT_TRUE(Claimed(runs[2]->standIn().host()));

  // A fourth one bound by title: its settings file names "账号四", which a
  // stand-in of its own process shows; its own stand-in's window, free and
  // named otherwise, is left alone. Saving its settings keeps the section.
  lumo_test::StandIn fourthWindow;
  lumo_test::StandInOptions standIn;
  standIn.scenario = scenario;
  standIn.title = L"Lumo 账号四 S1";
  standIn.x = 160;
  ASSERT_TRUE(fourthWindow.Start(standIn));
  EXPECT_FALSE(Claimed(fourthWindow.host()));
  lumo_test::AssistantOptions fourthOptions;
  fourthOptions.checked = {"选择框21"};  // 是否记忆配置
  fourthOptions.extraSettings = "[多开]\r\n绑定窗口标题=账号四\r\n";
  standIn.title = L"Lumo 账号六";
  standIn.x = 200;
  lumo_test::AssistantRun fourth;
  ASSERT_TRUE(fourth.Start(standIn, fourthOptions));
  EXPECT_TRUE(fourth.WaitForLogLine("]已绑定游戏窗口：Lumo 账号四 S1", 10000));
  EXPECT_TRUE(Claimed(fourthWindow.host()));
  EXPECT_FALSE(Claimed(fourth.standIn().host()));
  fourth.PressStart();
  EXPECT_TRUE(fourth.WaitForLogLine("]已保存最新配置文件", 20000));
  wchar_t kept[64] = {};
  GetPrivateProfileStringW(L"多开", L"绑定窗口标题", L"", kept, 64,
                           (fourth.folder() + L"\\Lumo_or.ini").c_str());
  EXPECT_EQ(lumo::Narrow(kept), "账号四");
  fourth.PressStart();
}

}  // namespace
