// The report page written by the real assistant: a short run on the city
// scenario without the friend button, so that the friends task gives up with
// a snapshot; at stop the log names the page, which holds the tasks' table
// and links the give-up's picture. The page and that snapshot are copied to
// LUMO_REPORT_OUT (a folder of the build tree) for the Chromium check that
// runs after this test. A second run with a file where the reports folder
// should be costs one log line and nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "tests/support/assistant_run.h"
#include "tests/support/scenario_files.h"
#include "tests/support/standin_process.h"

namespace {

using lumo_test::AssistantRun;

constexpr unsigned kGiveUpWaitMs = 120000;

// city.scn without the friend button: the friends task gives up on it.
std::string CityWithoutFriendButton() {
  std::string city = lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/city.scn"));
  const size_t at = city.find("  template pic_friend_button ");
  if (at == std::string::npos) return std::string();
  return city.erase(at, city.find('\n', at) + 1 - at);
}

std::wstring FindFile(const std::wstring& pattern) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::wstring();
  FindClose(search);
  return found.cFileName;
}

// "reports\20261214.html" of the stop line, or empty.
std::string ReportNamedAtStop(const std::vector<std::string>& lines) {
  const std::string marker = "]今日报告：";
  for (const std::string& line : lines) {
    const size_t at = line.find(marker);
    if (at != std::string::npos) return line.substr(at + marker.size());
  }
  return std::string();
}

int CountLines(const std::vector<std::string>& lines, const std::string& tail) {
  int n = 0;
  for (const std::string& line : lines) n += lumo_test::EndsWith(line, tail) ? 1 : 0;
  return n;
}

// The folder LUMO_REPORT_OUT names, as a Windows path.
std::wstring OutFolder() { return lumo::Widen(LUMO_REPORT_OUT); }

TEST(ReportE2E, AShortRunWritesTheDaysPageWithItsGiveUp) {
  lumo_test::StandInOptions standIn;
  standIn.scenario = CityWithoutFriendButton();
  ASSERT_FALSE(standIn.scenario.empty()) << "city.scn has no friend button";
  lumo_test::AssistantOptions options;
  options.checked = {"选择框2", "选择框16"};  // the building upgrade, the friends task

  AssistantRun run;
  ASSERT_TRUE(run.Start(standIn, options));
  run.PressStart();
  std::wstring snapshot;
  ASSERT_TRUE(lumo_test::WaitUntil(
      [&] { return !(snapshot = FindFile(run.folder() + L"\\snapshots\\*-friend_button_missed.png")).empty(); },
      kGiveUpWaitMs))
      << "the friends task did not give up with a snapshot";
  // Back round to the building task, so that the page has two of its bands.
  ASSERT_TRUE(run.WaitForLogLine("]升级城市开始运行", kGiveUpWaitMs));
  run.PressStart();
  ASSERT_TRUE(run.WaitForLogLine("]挂机停止", 10000));

  const std::vector<std::string> lines = run.LogLines();
  const std::string named = ReportNamedAtStop(lines);
  ASSERT_EQ(named.size(), std::string("reports\\20261214.html").size()) << named;
  EXPECT_EQ(named.compare(0, 8, "reports\\"), 0) << named;
  EXPECT_EQ(CountLines(lines, "]报告保存失败：reports文件夹无法写入"), 0);
  const std::wstring page = run.folder() + L"\\" + lumo::Widen(named);

  // Written at stop by a thread of its own: wait for the stop's page, the
  // one with the give-up's link.
  const std::string base = lumo::Narrow(snapshot.substr(0, snapshot.size() - 4));
  std::string html;
  ASSERT_TRUE(lumo_test::WaitUntil(
      [&] {
        html = lumo_test::ReadText(page);
        return html.find("../snapshots/" + base + ".png") != std::string::npos &&
               html.find("</html>") != std::string::npos;
      },
      30000))
      << html;
  EXPECT_NE(html.find("../snapshots/" + base + ".txt"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"l\">升级建筑</td><td>2</td>"), std::string::npos)
      << "the building task entered twice";
  EXPECT_NE(html.find("<td class=\"l\">接受好友</td><td>1</td>"), std::string::npos)
      << "the friends task entered once";
  EXPECT_NE(html.find("<td class=\"l\">接受好友</td><td class=\"l\">friend_button_missed</td>"),
            std::string::npos);

  // For the Chromium check: the page and its picture in the same layout.
  const std::wstring out = OutFolder();
  CreateDirectoryW(out.c_str(), nullptr);
  CreateDirectoryW((out + L"\\reports").c_str(), nullptr);
  CreateDirectoryW((out + L"\\snapshots").c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(page.c_str(), (out + L"\\reports\\report.html").c_str(), FALSE));
  const std::wstring stem = snapshot.substr(0, snapshot.size() - 4);
  for (const wchar_t* extension : {L".png", L".txt"})
    ASSERT_TRUE(CopyFileW((run.folder() + L"\\snapshots\\" + stem + extension).c_str(),
                          (out + L"\\snapshots\\" + stem + extension).c_str(), FALSE));
}

TEST(ReportE2E, AnUnwritableReportsFolderCostsOneLinePerRun) {
  lumo_test::StandInOptions standIn;
  standIn.scenario = lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/city.scn"));
  lumo_test::AssistantOptions options;
  AssistantRun run;
  ASSERT_TRUE(run.Start(standIn, options));
  // A file where the folder should be: no page can be written.
  ASSERT_TRUE(lumo_test::WriteFileBytes(run.folder() + L"\\reports", "not a folder"));
  run.PressStart();
  ASSERT_TRUE(run.WaitForLogLine("]报告保存失败：reports文件夹无法写入", 30000));
  run.PressStart();
  ASSERT_TRUE(run.WaitForLogLine("]挂机停止", 10000));
  std::vector<std::string> lines = run.LogLines();
  EXPECT_EQ(CountLines(lines, "]报告保存失败：reports文件夹无法写入"), 1);
  EXPECT_NE(ReportNamedAtStop(lines), "");
  // A new run may say it once again.
  run.PressStart();
  ASSERT_TRUE(lumo_test::WaitUntil(
      [&] { return CountLines(run.LogLines(), "]报告保存失败：reports文件夹无法写入") == 2; },
      30000));
  run.PressStart();
}

}  // namespace
