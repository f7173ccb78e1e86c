// Plays the city part of the game on the stand-in, for the demo: starts the
// assistant with the stand-in loaded into its process, ticks the six city
// tasks and the bounty task through the settings file, presses the start
// button, prints the console's log as it grows and ends once the chain has
// handed over to the bounty task.
//
//   play_city.exe SCENARIO [--console xp|win7] [--timeout SECONDS] [--hold SECONDS]
//                 [--idle SECONDS]
//
// --idle first measures the assistant's CPU that long with the console open
// and the game found, before the start button.
// --hold keeps the assistant running that long after the hand-over (for a
// screenshot). Exit code 0 on success, 1 when the hand-over did not come
// within the time-out, 2 when the assistant could not be started.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/assistant_run.h"
#include "tests/support/log_list.h"
#include "tools/soak/cpu_report_win32.h"
#include "tools/soak/process_figures_win32.h"

namespace {

const char kHandOverLine[] = "]悬赏任务中";

void Print(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 2) {
    std::fprintf(stderr, "usage: play_city SCENARIO [--console xp|win7] [--timeout S] [--hold S]\n");
    return 2;
  }
  const std::wstring scenarioPath = argv[1];
  bool win7 = false;
  unsigned timeoutMs = 120000, holdMs = 0, idleMs = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::wstring option = argv[i];
    if (option == L"--console") win7 = std::wstring(argv[i + 1]) == L"win7";
    else if (option == L"--timeout") timeoutMs = unsigned(std::wcstoul(argv[i + 1], nullptr, 10)) * 1000;
    else if (option == L"--hold") holdMs = unsigned(std::wcstoul(argv[i + 1], nullptr, 10)) * 1000;
    else if (option == L"--idle") idleMs = unsigned(std::wcstoul(argv[i + 1], nullptr, 10)) * 1000;
  }
  LocalFree(argv);

  std::ifstream file(scenarioPath.c_str(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) {
    std::fprintf(stderr, "play_city: cannot read the scenario\n");
    return 2;
  }

  lumo_test::ReportedWindowsVersion version(win7 ? L"win7" : lumo_test::kXpVersion);
  lumo_test::StandInOptions standIn;
  standIn.scenario = text.str();
  standIn.win7Console = win7;
  lumo_test::AssistantOptions options;
  // 升级建筑, 征收, 科技 line 1, 竞技, 招兵, 接受好友, 悬赏任务.
  options.checked = {"选择框2", "选择框6", "选择框8", "选择框5", "选择框35", "选择框16", "选择框4"};
  options.combos["组合框2"] = 1;     // 兵种生命
  options.edits["编辑框11"] = "1";   // once
  // One choice of each pair, as a player would leave them.
  options.radios = {{"单选框3", false}, {"单选框4", true},   // 不打宝箱
                    {"单选框13", false}, {"单选框14", true}, // 做任何颜色
                    {"单选框7", false}, {"单选框8", true},   // 不使用 (maze key)
                    {"单选框5", false}, {"单选框6", true}};  // 礼金增益

  // The assistant counts its step calls per task for the CPU figures.
  SetEnvironmentVariableW(lumo_soak::kStepMeterVariable, L"1");
  lumo_test::AssistantRun run;
  if (!run.Start(standIn, options)) {
    std::fprintf(stderr, "play_city: the assistant did not come up with the game found\n");
    return 2;
  }
  Print(win7 ? "play_city: WIN7+ console found the game; pressing 开始"
             : "play_city: XP console found the game; pressing 开始");
  // Under Wine the process's CPU time comes from the Linux side: Wine's
  // GetProcessTimes leaves out threads that have ended.
  int unixPid = 0;
  if (lumo_soak::UnderWine())
    lumo_test::WaitUntil(
        [&] { return (unixPid = lumo_soak::FindUnixProcess("assistant.exe")) != 0; }, 10000);
  HANDLE process = run.standIn().process();
  if (idleMs > 0) {
    const lumo_soak::CpuReading idleFrom = lumo_soak::ReadCpu(process, unixPid, run.standIn());
    const DWORD idleStart = GetTickCount();
    Sleep(idleMs);
    const double idleWall = double(GetTickCount() - idleStart) / 1000.0;
    const lumo_soak::CpuReading idleTo = lumo_soak::ReadCpu(process, unixPid, run.standIn());
    for (const std::string& line : lumo_soak::CpuReport("idle, the console open and the game found",
                                                        idleFrom, idleTo, idleWall))
      Print("play_city: " + line);
  }
  const lumo_soak::CpuReading cpuAtStart = lumo_soak::ReadCpu(process, unixPid, run.standIn());
  run.PressStart();

  // Only the lines not yet read, once a second: each line read and each
  // count is a message that the assistant's user-interface thread answers,
  // and reading the whole log five times a second cost that thread more
  // than all its own work (a player's run has no such reader).
  const HWND log = run.Control("列表框1");
  size_t printed = 0;
  bool handedOver = false;
  const DWORD start = GetTickCount();
  while (!handedOver && GetTickCount() - start < timeoutMs) {
    for (const std::string& line : lumo_test::LogListLines(log, printed)) {
      ++printed;
      Print(line);
      handedOver = handedOver || lumo_test::EndsWith(line, kHandOverLine);
    }
    if (!handedOver) Sleep(1000);
  }
  if (!handedOver) {
    std::fprintf(stderr, "play_city: the chain did not reach the bounty task within %u s\n",
                 timeoutMs / 1000);
    return 1;
  }
  const double wall = double(GetTickCount() - start) / 1000.0;
  const lumo_soak::CpuReading cpuAtEnd = lumo_soak::ReadCpu(process, unixPid, run.standIn());
  for (const std::string& line :
       lumo_soak::CpuReport("from the start button to the hand-over", cpuAtStart, cpuAtEnd, wall))
    Print("play_city: " + line);
  Print("play_city: the city tasks are done and the chain has handed over to the bounty task");
  Sleep(holdMs);
  return 0;
}
