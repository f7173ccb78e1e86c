// A game update redrew the friend button on the city screen: the real
// assistant's friends task no longer finds it and gives up, with a snapshot
// of the game, whose picture check reports the button not found. The player
// cuts the new button out of that snapshot, drops it into the templates
// folder beside the executable as pic_friend_button.bmp, and the same task
// then clicks it, at the point the picture check now reports for it.
//
// With LUMO_GUIDE_EXAMPLE set to a folder, the test leaves the snapshot, both
// checks and the cut there: the user guide's worked example
// (tools/guide/template_example.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "recognition/png_writer_win32.h"
#include "tests/recognition_wine/bmp_util.h"
#include "tests/support/assistant_run.h"
#include "tests/support/scenario_files.h"
#include "tests/support/standin_process.h"

namespace {

using lumo_test::AssistantRun;
using lumo_test::Recorded;

// Where the new button lies on the city screen, and its size.
constexpr int kButtonX = 900, kButtonY = 520, kButtonWidth = 20, kButtonHeight = 12;
// Five misses at the task's 1.6 s period, after the chain came round to it.
constexpr unsigned kGiveUpWaitMs = 120000;
constexpr unsigned kClickWaitMs = 60000;

// The redrawn button: purple with a white cross and a dark edge, no pixel of
// the old one's colours.
std::string NewButton() {
  std::vector<uint32_t> words(size_t(kButtonWidth * kButtonHeight), 0x7030A0);
  for (int x = 0; x < kButtonWidth; ++x) {
    words[size_t(x)] = 0x201030;
    words[size_t((kButtonHeight - 1) * kButtonWidth + x)] = 0x201030;
  }
  for (int y = 0; y < kButtonHeight; ++y) {
    words[size_t(y * kButtonWidth)] = 0x201030;
    words[size_t(y * kButtonWidth + kButtonWidth - 1)] = 0x201030;
  }
  for (int x = 6; x < 14; ++x) words[size_t(6 * kButtonWidth + x)] = 0xFFFFFF;
  for (int y = 3; y < 10; ++y) words[size_t(y * kButtonWidth + 10)] = 0xFFFFFF;
  return recognition_test::Bmp24(kButtonWidth, kButtonHeight, words);
}

// The city screen of city.scn with the redrawn button where the old one was.
std::string Scenario(const std::wstring& buttonPath) {
  const std::string city =
      lumo_test::SceneDrawings(lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/city.scn")))
          .at("city");
  const std::string old = "template pic_friend_button " + std::to_string(kButtonX) + " " +
                          std::to_string(kButtonY);
  const size_t at = city.find(old);
  if (at == std::string::npos) return std::string();
  const std::string image = "image " + std::to_string(kButtonX) + " " + std::to_string(kButtonY) +
                            " " + lumo::Narrow(buttonPath);
  return "scene city\n" + city.substr(0, at) + image + city.substr(at + old.size()) +
         "  click " + std::to_string(kButtonX) + " " + std::to_string(kButtonY) + " " +
         std::to_string(kButtonWidth) + " " + std::to_string(kButtonHeight) + " friends\n"
         "scene friends\n"
         "  fill 0 0 1000 600 0x2A3B4C\n"
         "  fill 400 250 300 120 0x203040\n"
         "  template txt_accept_all 0xFFFFFF 500 300\n"
         "  key 0x1B city\n";
}

// The run's give-up snapshot of the friend button, or an empty path.
std::wstring FriendButtonSnapshot(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search =
      FindFirstFileW((folder + L"\\snapshots\\*-friend_button_missed.png").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::wstring();
  FindClose(search);
  return folder + L"\\snapshots\\" + found.cFileName;
}

bool IsLeftClick(const Recorded& r) { return r.event == "message" && r.message == WM_LBUTTONUP; }

// The point of a template's line in a check report; empty when not found.
std::string CheckedPoint(const std::string& report, const std::string& name) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + "\t", 0) != 0) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string f; std::getline(cells, f, '\t');) fields.push_back(f);
    if (fields.size() >= 3 && fields[1] == "找到") return fields[2];
  }
  return std::string();
}

// Runs `exe --check picture --console xp`; its exit code, or -1.
int Check(const std::wstring& exe, const std::wstring& picture) {
  PROCESS_INFORMATION process = {};
  if (!lumo_test::StartProgram(exe, L"--check \"" + picture + L"\" --console xp", process)) return -1;
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return int(code);
}

// Keeps a file for the user guide's example when LUMO_GUIDE_EXAMPLE names a folder.
void KeepForGuide(const std::wstring& file, const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"LUMO_GUIDE_EXAMPLE", folder, MAX_PATH) == 0) return;
  CopyFileW(file.c_str(), (std::wstring(folder) + L"\\" + name).c_str(), FALSE);
}

TEST(CustomTemplatesE2E, TheFriendsTaskClicksARedrawnButtonOnceItsCutIsInTheTemplatesFolder) {
  const std::wstring buttonPath = lumo_test::TempFilePath(L"lumo-new-button") + L".bmp";
  ASSERT_TRUE(lumo_test::WriteFileBytes(buttonPath, NewButton()));
  lumo_test::StandInOptions standIn;
  standIn.scenario = Scenario(buttonPath);
  ASSERT_FALSE(standIn.scenario.empty()) << "city.scn has no friend button at the expected place";
  lumo_test::AssistantOptions options;
  options.checked = {"选择框16"};  // 接受好友: the friends and daily task

  // Without a template of the new button: the task gives up, clicking nothing.
  std::wstring snapshot;
  {
    AssistantRun run;
    ASSERT_TRUE(run.Start(standIn, options));
    run.PressStart();
    ASSERT_TRUE(lumo_test::WaitUntil(
        [&] { return !(snapshot = FriendButtonSnapshot(run.folder())).empty(); }, kGiveUpWaitMs))
        << "the friends task did not give up with a snapshot";
    for (const Recorded& r : run.standIn().Record()) {
      EXPECT_FALSE(IsLeftClick(r)) << "a click at " << (r.lParam & 0xFFFF) << ","
                                   << (r.lParam >> 16) << " without a template of the button";
      EXPECT_FALSE(r.event == "scene" && r.scene == "friends");
    }
    // The snapshot is written on a thread of its own: wait until it reads.
    lumo::WindowPicture picture;
    ASSERT_TRUE(lumo_test::WaitUntil([&] { return lumo::LoadPng(snapshot, picture); }, 30000));
    // Kept beyond the run's folder, which goes with the run.
    const std::wstring kept = lumo_test::TempFilePath(L"lumo-give-up") + L".png";
    ASSERT_TRUE(CopyFileW(snapshot.c_str(), kept.c_str(), FALSE));
    snapshot = kept;
    KeepForGuide(snapshot, L"snapshot.png");

    // The check of the snapshot names the template that no longer matches.
    ASSERT_EQ(Check(run.folder() + L"\\assistant.exe", snapshot), 0);
    const std::string before = lumo_test::ReadText(snapshot + L".check.txt");
    EXPECT_EQ(CheckedPoint(before, "pic_friend_button"), "");
    EXPECT_NE(CheckedPoint(before, "txt_can_levy"), "") << "the rest of the city is seen";
    KeepForGuide(snapshot + L".check.txt", L"before.check.txt");
    KeepForGuide(snapshot + L".check.png", L"before.check.png");
  }

  // The player's cut of the button from the snapshot.
  lumo::WindowPicture picture;
  ASSERT_TRUE(lumo::LoadPng(snapshot, picture));
  ASSERT_EQ(picture.width, 1000);
  std::vector<uint32_t> cut;
  for (int y = kButtonY; y < kButtonY + kButtonHeight; ++y)
    for (int x = kButtonX; x < kButtonX + kButtonWidth; ++x)
      cut.push_back(picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]);
  options.templateFiles["pic_friend_button.bmp"] =
      recognition_test::Bmp24(kButtonWidth, kButtonHeight, cut);

  AssistantRun run;
  ASSERT_TRUE(run.Start(standIn, options));
  bool loaded = false;
  for (const std::string& line : run.LogLines())
    loaded = loaded || lumo_test::EndsWith(line, "]已载入自定义模板1个");
  EXPECT_TRUE(loaded) << "no line of the loaded template";
  run.PressStart();
  ASSERT_TRUE(run.standIn().WaitForRecord(IsLeftClick, kClickWaitMs))
      << "the friends task did not click the redrawn button";
  EXPECT_TRUE(run.standIn().WaitForScene("friends"));
  int x = -1, y = -1;
  for (const Recorded& r : run.standIn().Record())
    if (IsLeftClick(r) && x < 0) {
      x = int(r.lParam & 0xFFFF);
      y = int((r.lParam >> 16) & 0xFFFF);
    }
  EXPECT_GE(x, kButtonX);
  EXPECT_LT(x, kButtonX + kButtonWidth);
  EXPECT_GE(y, kButtonY);
  EXPECT_LT(y, kButtonY + kButtonHeight);

  // The check of the snapshot, by the same copy with the same folder, finds
  // the button where the task clicked it.
  KeepForGuide(run.folder() + L"\\templates\\pic_friend_button.bmp", L"pic_friend_button.bmp");
  ASSERT_EQ(Check(run.folder() + L"\\assistant.exe", snapshot), 0);
  const std::string after = lumo_test::ReadText(snapshot + L".check.txt");
  EXPECT_EQ(CheckedPoint(after, "pic_friend_button"),
            "(" + std::to_string(x) + "," + std::to_string(y) + ")");
  EXPECT_NE(after.find("自定义模板pic_friend_button.bmp"), std::string::npos);
  KeepForGuide(snapshot + L".check.txt", L"after.check.txt");
  KeepForGuide(snapshot + L".check.png", L"after.check.png");
}

}  // namespace
