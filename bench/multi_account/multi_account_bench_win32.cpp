// N assistants at once on one desktop (N = 1, 2, 4, 8 by default), each from
// a folder of its own with the stand-in's city loaded into its process and
// bound to that window, all playing the city lap from one press of their
// start buttons to the hand-over to the bounty task. For each assistant:
// the lap's wall time, its own CPU as a share of one core (the process less
// the stand-in's painting thread, as the demo counts it), its peak private
// memory during the lap (RssAnon of its Wine process, as memory_bench reads
// it), and whether its lap was exact: the lap's log lines as the city lap's
// end-to-end test expects them, and only its own game window bound.
//
//   multi_account_bench.exe [--counts 1,2,4,8] [--console xp|win7]
//
// Goal: 8 at once, every lap exact, each at most 1 % of one core and 32 MB.
// Run it in a Wine session of the 64-bit tree:
//   tools/wine/session.sh exec BUILD/win64 BUILD/win64/bin/multi_account_bench.exe
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "tests/support/assistant_run.h"
#include "tests/support/input_lines.h"
#include "tests/support/log_list.h"
#include "tests/support/scenario_files.h"
#include "tools/soak/cpu_report_win32.h"
#include "tools/soak/process_figures_win32.h"

namespace {

constexpr double kGoalCpuPercent = 1;
constexpr double kGoalMB = 32;
constexpr unsigned kLapTimeoutS = 600;

// The lap's clock lines from the start button to the hand-over (as the city
// lap's end-to-end test has them).
const char* const kLapLog[] = {
    "]升级城市运行中",   "]建筑成立启动升级", "]征收中",
    "]升级科技中",       "]成功把兵种生命升级", "]竞技中",
    "]竞技开始",         "]招兵中",           "]招募了一批士兵",
    "]招募了一批士兵",   "]招募了一批士兵",   "]查看申请好友中",
    "]处理好友申请",     "]完成日常任务",     "]悬赏任务中",
};
const char kHandOver[] = "]悬赏任务中";

void Print(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

struct Player {
  std::string title;
  lumo_test::AssistantRun run;
  int unixPid = 0;
  size_t logBefore = 0;
  size_t logRead = 0;  // lines of the log already looked at
  lumo_soak::CpuReading atStart, atEnd;
  double lapS = 0;
  double peakMB = 0;
  bool done = false;
};

bool LapExact(Player& p, std::string& why) {
  const std::vector<std::string> lines = p.run.LogLines();
  std::vector<std::string> lap;
  for (size_t i = p.logBefore; i < lines.size(); ++i) {
    const std::string message = lumo_test::ClockMessage(lines[i]);
    if (message.find("游戏窗口") != std::string::npos) {
      // The start button's search: it must find this assistant's own window.
      if (message.rfind("]已绑定游戏窗口：", 0) == 0 && message != "]已绑定游戏窗口：" + p.title) {
        why = "bound to another window: " + message;
        return false;
      }
      continue;
    }
    lap.push_back(message);
    if (message == kHandOver) break;
  }
  const std::vector<std::string> expected(std::begin(kLapLog), std::end(kLapLog));
  if (lap != expected) {
    why = "the lap's log differs";
    for (const std::string& line : lap) why += "\n      " + line;
    return false;
  }
  return true;
}

// One round: n assistants started one after another, then all pressed.
bool Round(int n, bool win7, const std::string& scenario) {
  Print("== " + std::to_string(n) + " at once ==");
  lumo_test::AssistantOptions options;
  // 升级建筑, 征收, 科技 line 1, 竞技, 招兵, 接受好友, 悬赏任务 (the demo's).
  options.checked = {"选择框2", "选择框6", "选择框8", "选择框5", "选择框35", "选择框16", "选择框4"};
  options.combos["组合框2"] = 1;
  options.edits["编辑框11"] = "1";
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<Player>();
    p->title = "Lumo 账号" + std::to_string(i + 1);
    lumo_test::StandInOptions standIn;
    standIn.scenario = scenario;
    standIn.win7Console = win7;
    standIn.title = lumo::Widen(p->title);
    standIn.x = 30 * i;
    standIn.y = 20 * i;
    if (!p->run.Start(standIn, options, 180000)) {
      Print("  assistant " + std::to_string(i + 1) + " did not come up");
      return false;
    }
    if (lumo_soak::UnderWine())
      lumo_test::WaitUntil(
          [&] { return (p->unixPid = lumo_soak::FindUnixProcess("assistant.exe")) != 0; }, 10000);
    players.push_back(std::move(p));
  }
  for (auto& p : players) {
    p->logBefore = p->run.LogLines().size();
    p->logRead = p->logBefore;
    p->atStart = lumo_soak::ReadCpu(p->run.standIn().process(), p->unixPid, p->run.standIn());
  }
  const DWORD pressed = GetTickCount();
  for (auto& p : players) p->run.PressStart();
  int left = n;
  while (left > 0 && GetTickCount() - pressed < kLapTimeoutS * 1000) {
    for (auto& p : players) {
      if (p->done) continue;
      p->peakMB = std::max(p->peakMB, lumo_soak::RssAnonMB(p->unixPid));
      // Only the lines not yet read: each line read is a message that the
      // assistant's user-interface thread answers, charged to its own CPU.
      bool handedOver = false;
      for (const std::string& line : lumo_test::LogListLines(p->run.Control("列表框1"), p->logRead)) {
        ++p->logRead;
        handedOver = handedOver || lumo_test::EndsWith(line, kHandOver);
      }
      if (handedOver) {
        p->lapS = (GetTickCount() - pressed) / 1000.0;
        p->atEnd = lumo_soak::ReadCpu(p->run.standIn().process(), p->unixPid, p->run.standIn());
        p->done = true;
        --left;
      }
    }
    Sleep(1000);
  }
  bool allGood = true;
  for (size_t i = 0; i < players.size(); ++i) {
    Player& p = *players[i];
    std::string why;
    const bool exact = p.done && LapExact(p, why);
    if (!p.done) why = "no hand-over within the time";
    const double processS = p.atEnd.processS - p.atStart.processS;
    const double standInS = p.atEnd.standInS - p.atStart.standInS;
    const double own = p.done && p.lapS > 0 ? 100 * (processS - standInS) / p.lapS : -1;
    const bool good = exact && own >= 0 && own <= kGoalCpuPercent && p.peakMB <= kGoalMB;
    allGood = allGood && good;
    Print("  " + p.title + ": " +
          Format("lap %.1f s, own CPU %.2f %% of one core, peak private %.1f MB", p.lapS, own,
                 p.peakMB) +
          (exact ? ", lap exact" : ", lap NOT exact: " + why) + (good ? "" : "  [goal missed]"));
  }
  return allGood;
}

}  // namespace

int main() {
  std::vector<int> counts = {1, 2, 4, 8};
  bool win7 = false;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; argv && i + 1 < argc; i += 2) {
    const std::wstring option = argv[i], value = argv[i + 1];
    if (option == L"--console") {
      win7 = value == L"win7";
    } else if (option == L"--counts") {
      counts.clear();
      for (const wchar_t* at = value.c_str(); *at;) {
        wchar_t* end = nullptr;
        const long n = std::wcstol(at, &end, 10);
        if (end == at) break;
        if (n > 0) counts.push_back(int(n));
        at = *end == L',' ? end + 1 : end;
      }
    }
  }
  if (argv) LocalFree(argv);
  const std::string scenario =
      lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/city.scn"));
  if (scenario.empty()) {
    std::fprintf(stderr, "multi_account_bench: cannot read standin/scenes/city.scn\n");
    return 2;
  }
  lumo_test::ReportedWindowsVersion version(win7 ? L"win7" : lumo_test::kXpVersion);
  bool allGood = true;
  for (int n : counts) allGood = Round(n, win7, scenario) && allGood;
  Print(allGood ? "multi_account_bench: every goal met" : "multi_account_bench: a goal missed");
  return allGood ? 0 : 1;
}
