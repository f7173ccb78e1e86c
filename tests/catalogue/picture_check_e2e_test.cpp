// The picture check of the real assistant.exe on a frame of the stand-in's
// city scene: the report lists exactly the templates drawn in it, at the
// points the routines' own searches find them, for a PNG as the give-up
// snapshots are written and for a 24-bit BMP; a picture that cannot be read
// ends with exit code 2 and the reason in the report.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "recognition/png_writer_win32.h"
#include "tests/recognition_wine/bmp_util.h"
#include "tests/support/scenario_files.h"
#include "tests/support/scene_targets.h"
#include "tests/support/standin_process.h"

using lumo::ConsoleVariant;
using lumo::MatchPoint;
using lumo_test::Search;
using lumo_test::SceneTarget;

namespace {

// What the city scene draws, on both consoles.
const char* const kCityTemplates[] = {
    "txt_build_queue_waiting", "txt_tech_queue_waiting", "txt_can_levy", "txt_can_challenge",
    "txt_interior_hall",       "txt_barracks",           "txt_recruit_entry", "pic_friend_button",
};

std::wstring NewFolder() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = lumo_test::TempFilePath(L"lumo-check");
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
  }
  return std::wstring();
}

// Runs the assistant's copy in `folder` with the arguments; its exit code,
// or -1 when it could not be run or did not end within a minute.
int RunAssistant(const std::wstring& exe, const std::wstring& arguments) {
  PROCESS_INFORMATION process = {};
  if (!lumo_test::StartProgram(exe, arguments, process)) return -1;
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return int(code);
}

struct Report {
  std::vector<std::string> comments;                  // the "# " lines
  std::map<std::string, std::string> result;          // name -> 找到 / 未找到
  std::map<std::string, std::string> point;           // name -> "(x,y)"
  std::map<std::string, std::string> rule;
};

Report ReadReport(const std::wstring& path) {
  Report report;
  std::string text = lumo_test::ReadText(path);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '#') {
      report.comments.push_back(line);
      continue;
    }
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    if (fields.size() != 4) {
      ADD_FAILURE() << "not four fields: " << line;
      continue;
    }
    report.result[fields[0]] = fields[1];
    report.point[fields[0]] = fields[2];
    report.rule[fields[0]] = fields[3];
  }
  return report;
}

std::string Point(MatchPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

class PictureCheck : public ::testing::TestWithParam<ConsoleVariant> {};

TEST_P(PictureCheck, ListsExactlyTheTemplatesOfACityFrameAtTheRoutinesPoints) {
  const ConsoleVariant variant = GetParam();
  const bool win7 = variant == ConsoleVariant::Win7;
  const std::string scenario =
      lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/city.scn"));
  ASSERT_FALSE(scenario.empty());

  // Where the routines' searches find each drawn template on the scene.
  std::vector<SceneTarget> targets;
  for (const char* name : kCityTemplates)
    targets.push_back(SceneTarget{"city", name, name[0] == 'p' ? Search::kPicture : Search::kText});
  const std::map<std::string, MatchPoint> expected =
      lumo_test::FindSceneTargets(variant, scenario, targets);
  ASSERT_EQ(expected.size(), targets.size());

  // The frame, saved as the give-up snapshots are.
  const std::wstring folder = NewFolder();
  ASSERT_FALSE(folder.empty());
  lumo_test::StandInOptions options;
  options.inProcess = true;
  options.win7Console = win7;
  options.scenario = "scene city\n" + lumo_test::SceneDrawings(scenario).at("city");
  lumo_test::StandIn standIn;
  ASSERT_TRUE(standIn.Start(options));
  lumo::WindowPicture frame;
  ASSERT_TRUE(lumo::CaptureWindowPicture(standIn.game(), frame));
  standIn.Stop();
  ASSERT_EQ(frame.width, 1000);
  ASSERT_EQ(frame.height, 600);
  const std::wstring png = folder + L"\\city.png";
  const std::wstring bmp = folder + L"\\city.bmp";
  ASSERT_TRUE(lumo::SavePng(frame, png));
  ASSERT_TRUE(lumo_test::WriteFileBytes(bmp, recognition_test::Bmp24(1000, 600, frame.pixels)));

  // The assistant from a folder of its own: no templates folder beside it.
  const std::wstring exe = folder + L"\\LumoOriel.exe";
  ASSERT_TRUE(CopyFileW((lumo_test::ExecutableDirectory() + L"assistant.exe").c_str(), exe.c_str(),
                        FALSE));
  const std::wstring console = win7 ? L" --console win7" : L" --console xp";
  for (const std::wstring& picture : {png, bmp}) {
    SCOPED_TRACE(lumo::Narrow(picture));
    ASSERT_EQ(RunAssistant(exe, L"--check \"" + picture + L"\"" + console), 0);
    const Report report = ReadReport(picture + L".check.txt");
    std::set<std::string> found;
    for (const auto& r : report.result)
      if (r.second == "找到") found.insert(r.first);
    EXPECT_EQ(found, std::set<std::string>(std::begin(kCityTemplates), std::end(kCityTemplates)));
    for (const char* name : kCityTemplates) {
      EXPECT_EQ(report.point.count(name) ? report.point.at(name) : "",
                Point(expected.at(std::string("city / ") + name)))
          << name;
    }
    // Every template of the console has its line.
    EXPECT_EQ(report.result.size(), win7 ? 56u + 63u : 55u + 64u);
    EXPECT_NE(report.rule.at("pic_friend_button").find("遮罩色FFFF00"), std::string::npos);
    EXPECT_NE(report.rule.at("txt_can_levy").find("任意颜色：找到"), std::string::npos);
    // The marked picture: the frame with the found templates' boxes.
    lumo::WindowPicture marked;
    ASSERT_TRUE(lumo::LoadPng(picture + L".check.png", marked));
    ASSERT_EQ(marked.width, 1000);
    ASSERT_EQ(marked.height, 600);
    EXPECT_NE(marked.pixels, frame.pixels);
  }
  if (win7) {
    // WIN7+ reads 可征收 from its image, so it has a catalogue colour too.
    const Report report = ReadReport(png + L".check.txt");
    EXPECT_NE(report.rule.at("txt_can_levy").find("目录颜色04EF25：找到"), std::string::npos)
        << report.rule.at("txt_can_levy");
  }
}

INSTANTIATE_TEST_SUITE_P(Consoles, PictureCheck,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return info.param == ConsoleVariant::XP ? "XP" : "Win7";
                         });

TEST(PictureCheckFailure, APictureThatCannotBeReadGivesExitCode2AndTheReason) {
  const std::wstring folder = NewFolder();
  ASSERT_FALSE(folder.empty());
  const std::wstring exe = folder + L"\\LumoOriel.exe";
  ASSERT_TRUE(CopyFileW((lumo_test::ExecutableDirectory() + L"assistant.exe").c_str(), exe.c_str(),
                        FALSE));
  std::string cutPng = "\x89PNG\r\n\x1a\n";
  cutPng += std::string(40, 'x');
  std::string bmp32 = recognition_test::Bmp24(4, 4, std::vector<uint32_t>(16, 0x808080));
  bmp32[28] = 32;
  struct Case {
    const wchar_t* file;
    const std::string* bytes;  // null: no such file
    const char* reasonPart;
  };
  const std::string text = "not a picture";
  const Case cases[] = {
      {L"cut.png", &cutPng, "PNG图片无法解码"},
      {L"deep.bmp", &bmp32, "不是24位未压缩的BMP"},
      {L"notes.png", &text, "不是PNG或BMP图片"},
      {L"missing.png", nullptr, "无法打开图片文件"},
  };
  for (const Case& c : cases) {
    const std::wstring path = folder + L"\\" + c.file;
    SCOPED_TRACE(lumo::Narrow(c.file));
    if (c.bytes) {
      ASSERT_TRUE(lumo_test::WriteFileBytes(path, *c.bytes));
    }
    EXPECT_EQ(RunAssistant(exe, L"--check \"" + path + L"\""), 2);
    const Report report = ReadReport(path + L".check.txt");
    ASSERT_EQ(report.comments.size(), 1u);
    EXPECT_NE(report.comments[0].find(c.reasonPart), std::string::npos) << report.comments[0];
    EXPECT_TRUE(report.result.empty());
  }
  // Malformed arguments: the reason, when there is a picture to write beside.
  const std::wstring path = folder + L"\\frame.png";
  EXPECT_EQ(RunAssistant(exe, L"--check \"" + path + L"\" --console vista"), 2);
  const Report report = ReadReport(path + L".check.txt");
  ASSERT_EQ(report.comments.size(), 1u);
  EXPECT_NE(report.comments[0].find("xp 或 win7"), std::string::npos) << report.comments[0];
  EXPECT_EQ(RunAssistant(exe, L"--check"), 2);
}

}  // namespace
