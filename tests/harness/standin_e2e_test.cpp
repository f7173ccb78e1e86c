// The stand-in program as the demo and the end-to-end tests use it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scenario_files.h"
#include "tests/support/standin_process.h"

using lumo_test::ReadText;
using lumo_test::SourcePath;
using lumo_test::StandIn;

namespace {

// Runs the stand-in on a scenario text; returns its exit code and stderr.
DWORD RunStandInExpectingExit(const std::string& scenario, std::string& errors) {
  std::wstring scn = lumo_test::TempFilePath(L"bad") + L".scn";
  std::wstring err = lumo_test::TempFilePath(L"stderr") + L".txt";
  EXPECT_TRUE(lumo_test::WriteFileBytes(scn, scenario));
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE errFile = CreateFileW(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                               CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = errFile;
  startup.hStdOutput = errFile;
  std::wstring exe = lumo_test::ExecutableDirectory() + L"game_standin.exe";
  std::wstring command = L"\"" + exe + L"\" --scenario \"" + scn + L"\"";
  PROCESS_INFORMATION process = {};
  DWORD code = 0xFFFF;
  if (CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process)) {
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 99);
    }
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(errFile);
  errors = ReadText(err);
  DeleteFileW(scn.c_str());
  DeleteFileW(err.c_str());
  return code;
}

TEST(StandInProgram, PlaysTheSampleScenarioByClicksAndKeys) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Start({ReadText(SourcePath("standin/scenes/sample.scn"))}));
  HWND game = standIn.game();
  ASSERT_TRUE(standIn.WaitForScene("city"));

  struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* scene;
  };
  const Step steps[] = {
      {WM_KEYDOWN, VK_RETURN, 0x001C0001, "tax"},          // Enter opens the tax window
      {WM_KEYDOWN, VK_ESCAPE, 0x00010001, "city"},         // Esc closes it
      {WM_LBUTTONUP, 0, MAKELPARAM(110, 205), "tax"},      // a click on the notice
      {WM_LBUTTONUP, 0, MAKELPARAM(670, 170), "city"},     // a click on the close button
  };
  for (const Step& step : steps) {
    PostMessageW(game, step.message, step.wParam, step.lParam);
    EXPECT_TRUE(standIn.WaitForScene(step.scene)) << "expected scene " << step.scene;
  }
  // The window belongs to the Flash chain at the default size.
  RECT r;
  GetWindowRect(game, &r);
  EXPECT_EQ(r.right - r.left, 1000);
  EXPECT_EQ(r.bottom - r.top, 600);
}

TEST(StandInProgram, ChromiumChainAtAChosenSize) {
  StandIn standIn;
  lumo_test::StandInOptions options{"scene only\nfill 0 0 10 10 0xFF\n", true, 920, 560};
  ASSERT_TRUE(standIn.Start(options));
  wchar_t cls[64];
  GetClassNameW(standIn.game(), cls, 64);
  EXPECT_STREQ(cls, L"NativeWindowClass");
  RECT r;
  GetWindowRect(standIn.game(), &r);
  EXPECT_EQ(r.right - r.left, 920);
  EXPECT_EQ(r.bottom - r.top, 560);
}

TEST(StandInProgram, BadScenarioExitsNamingFileAndLine) {
  std::string errors;
  DWORD code = RunStandInExpectingExit("scene a\nfill 0 0 5 5 0\nwobble 3\n", errors);
  EXPECT_EQ(code, 2u);
  EXPECT_NE(errors.find(".scn:3: unknown element 'wobble'"), std::string::npos) << errors;

  code = RunStandInExpectingExit("scene a\nimage 0 0 missing-picture.bmp\n", errors);
  EXPECT_EQ(code, 2u);
  EXPECT_NE(errors.find(".scn:2: cannot read image missing-picture.bmp"), std::string::npos)
      << errors;
}

TEST(StandInProgram, RunsInsideAnotherProgramThatCapturesIt) {
  // A separate program captures the game window, as the assistant will: under
  // Wine that only works with the stand-in loaded into that program.
  std::wstring result = lumo_test::TempFilePath(L"probe") + L".txt";
  StandIn standIn;
  ASSERT_TRUE(standIn.StartInside(lumo_test::ExecutableDirectory() + L"capture_probe.exe",
                                  L"\"" + result + L"\" 620 120",
                                  {"scene a\nfill 600 100 50 50 0x3366CC\n"}));
  EXPECT_NE(standIn.processId(), GetCurrentProcessId());
  std::string text;
  ASSERT_TRUE(lumo_test::WaitUntil([&] {
    text = ReadText(result);
    return text.find('\n') != std::string::npos;
  }));
  EXPECT_EQ(text, "printed CC6633\n");
  standIn.Stop();
  DeleteFileW(result.c_str());
}

}  // namespace
