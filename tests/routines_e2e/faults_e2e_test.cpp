// Faults of the game and of its browser met by the real assistant in a run:
// the game window destroyed and shown again (found again by the run itself), the browser closed, and the
// game's thread hung for half a minute. The run must go on without crashing,
// piling up threads or freezing its console, and act on the game again once
// it can. One launch of the assistant per fault, on the XP console; the
// stand-in's faults.scn keeps the tax task pressing Esc on an open panel for
// as long as the game can be seen.
//
// Beside them, every call of the game seam is timed on a hung game in this
// process: the longest of them is the longest a routine thread waits on it.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/detached_thread_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/catalogue_win32.h"
#include "routines/game_win32.h"
#include "routines/routine_context.h"
#include "tests/support/assistant_run.h"
#include "tests/support/log_list.h"
#include "tests/support/input_lines.h"
#include "tests/support/scenario_files.h"

namespace {

using lumo_test::AssistantRun;
using lumo_test::Recorded;
using lumo_test::StandIn;

// Clock lines of the chain on faults.scn, with 升级建筑, 征收 and the first
// technology line checked: the tax task stays on its panel step while the
// game can be seen, so these come only after it found nothing there.
const char kTechEntry[] = "]升级科技中";       // the tax task handed over
const char kLapAround[] = "]升级城市开始运行";  // the chain came round to the building task
const char kTaxEntry[] = "]征收中";
const char kStopped[] = "]挂机停止";
// The game window search's report of a found window.
const char kWidthLine[] = "]游戏窗口宽为：1000";
const char kHeightLine[] = "]游戏窗口高为：600";
// The run's own search for a game window that vanished.
const char kGoneLine[] = "]游戏窗口已失效，正在重新获取游戏窗口";

// A chain lap on faults.scn is about 20 s (eleven dispatchers of 0.7-2 s,
// some for two periods); waits for the chain allow three.
constexpr unsigned kLapWaitMs = 60000;
constexpr unsigned kHangMs = 30000;

// The console answers a message within a second (it handles its messages).
bool ConsoleAnswers(HWND console) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(console, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
}

bool Alive(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

// The threads of a process now; -1 when no snapshot can be had.
int ThreadCount(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == processId) ++count;
    entry.dwSize = sizeof entry;
  }
  CloseHandle(snapshot);
  return count;
}

// The record's lines after the last one of `event` (all of them without one).
std::vector<Recorded> After(const std::vector<Recorded>& record, const std::string& event) {
  size_t from = 0;
  for (size_t i = 0; i < record.size(); ++i)
    if (record[i].event == event) from = i + 1;
  return std::vector<Recorded>(record.begin() + static_cast<std::ptrdiff_t>(from), record.end());
}

bool HasEvent(const std::vector<Recorded>& record, const std::string& event) {
  for (const Recorded& r : record)
    if (r.event == event) return true;
  return false;
}

bool HasMessage(const std::vector<Recorded>& record, UINT message, WPARAM wParam = 0) {
  for (const Recorded& r : record)
    if (r.event == "message" && r.message == message && (wParam == 0 || r.wParam == wParam))
      return true;
  return false;
}

class FaultsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(version_.ok());
    lumo_test::StandInOptions standIn;
    standIn.scenario = lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/faults.scn"));
    ASSERT_FALSE(standIn.scenario.empty()) << "cannot read standin/scenes/faults.scn";
    lumo_test::AssistantOptions options;
    // 升级建筑, 征收, 科技 line 1; and the side cycle's searches: 保持游戏不出现提示,
    // 验证码识别与报警, 开启VOR VIP功能.
    options.checked = {"选择框2", "选择框6", "选择框8", "选择框18", "选择框34", "选择框37"};
    ASSERT_TRUE(run_.Start(standIn, options));
    process_ = run_.standIn().process();

    // Before the run: the program's own threads, the stand-in's and Wine's.
    // The least of a few samples leaves out the first search's last threads.
    idleThreads_ = ThreadCount(GetProcessId(process_));
    for (int i = 0; i < 4; ++i) {
      Sleep(100);
      idleThreads_ = std::min(idleThreads_, ThreadCount(GetProcessId(process_)));
    }
    ASSERT_GT(idleThreads_, 0);

    run_.PressStart();
    // Under way once the tax task presses Esc on the panel that stays open.
    ASSERT_TRUE(game().WaitForRecord(
        [](const Recorded& r) {
          return r.event == "message" && r.message == WM_KEYDOWN && r.wParam == VK_ESCAPE;
        },
        kLapWaitMs))
        << "the tax task never reached its panel";
  }

  StandIn& game() { return run_.standIn(); }

  // The log lines read so far, reading only those added since the last call.
  const std::vector<std::string>& Log() {
    for (std::string& line : lumo_test::LogListLines(run_.Control("列表框1"), log_.size()))
      log_.push_back(std::move(line));
    return log_;
  }

  // Waits for the clock line `message` among the log lines from index `from`
  // on; its index, or -1. The console must answer at every look.
  int WaitForLine(const std::string& message, size_t from, unsigned timeoutMs) {
    int found = -1;
    bool answers = true;
    lumo_test::WaitUntil(
        [&] {
          answers = ConsoleAnswers(run_.console());
          if (!answers) return true;
          const std::vector<std::string>& lines = Log();
          for (size_t i = from; i < lines.size(); ++i) {
            if (lumo_test::ClockMessage(lines[i]) == message) {
              found = int(i);
              return true;
            }
          }
          Sleep(90);  // a look every 100 ms keeps the console's thread free
          return false;
        },
        timeoutMs);
    EXPECT_TRUE(answers) << "the console stopped answering while waiting for " << message;
    return found;
  }

  lumo_test::ReportedWindowsVersion version_{L"winxp64"};
  AssistantRun run_;
  HANDLE process_ = nullptr;
  int idleThreads_ = 0;
  std::vector<std::string> log_;
};

TEST_F(FaultsE2E, GameWindowGoneIsFoundAgainByItselfAndTheNextTaskClicksTheNewWindow) {
  const HWND old = game().game();
  const size_t from = Log().size();
  ASSERT_TRUE(game().DestroyGame());

  // The run notices within a dispatcher period and starts a search itself.
  EXPECT_GE(WaitForLine(kGoneLine, from, 20000), 0);
  // The tax task's panel step finds nothing and hands over, and the chain
  // comes round to the building task: every task has met the vanished
  // window, and the running search was not started again.
  EXPECT_GE(WaitForLine(kTechEntry, from, kLapWaitMs), 0);
  EXPECT_GE(WaitForLine(kLapAround, from, kLapWaitMs), 0);
  EXPECT_TRUE(Alive(process_));

  const size_t beforeShow = Log().size();
  ASSERT_TRUE(game().ShowGameAgain());
  EXPECT_NE(game().game(), old);
  EXPECT_FALSE(IsWindow(old));
  // No button is pressed: the search running since the window vanished
  // finds its successor.
  EXPECT_GE(WaitForLine(kWidthLine, beforeShow, 20000), 0);
  EXPECT_GE(WaitForLine(kHeightLine, beforeShow, 20000), 0);

  // The tax task finds its notice on the new window and clicks it.
  EXPECT_TRUE(lumo_test::WaitUntil(
      [&] { return HasMessage(After(game().Record(), "back"), WM_LBUTTONUP); }, kLapWaitMs))
      << "no click reached the new game window";
  EXPECT_TRUE(Alive(process_));
  int goneLines = 0;
  for (size_t i = from; i < Log().size(); ++i)
    goneLines += lumo_test::ClockMessage(Log()[i]) == kGoneLine ? 1 : 0;
  EXPECT_EQ(goneLines, 1) << "one search for the whole absence";
}

TEST_F(FaultsE2E, BrowserClosedLeavesTheConsoleAnsweringAndTheRunStoppable) {
  const size_t from = Log().size();
  ASSERT_TRUE(game().CloseHost());

  // The chain goes on without a browser: the tax task hands over.
  EXPECT_GE(WaitForLine(kTechEntry, from, kLapWaitMs), 0);
  EXPECT_TRUE(Alive(process_));

  const size_t beforeStop = Log().size();
  run_.PressStart();
  EXPECT_GE(WaitForLine(kStopped, beforeStop, 20000), 0);
  EXPECT_TRUE(lumo_test::WaitUntil([&] {
    wchar_t caption[32] = {};
    GetWindowTextW(run_.Control("按钮1"), caption, 32);
    return lumo::Narrow(caption) == "开始";
  }));
  EXPECT_TRUE(ConsoleAnswers(run_.console()));
  EXPECT_TRUE(Alive(process_));
}

TEST_F(FaultsE2E, HungGameLeavesThreadsBoundedAndTheRunGoesOnAfterwards) {
  // Threads the run may hold at once while every capture of the hung game
  // gives up after its 250 ms wait for an answer:
  //   a dispatcher, and a second for a moment at each hand-over       2
  //   step routines, one per dispatcher cycle (periods 700-2000 ms),
  //   each ending within a few refused captures and pauses (< 2 s)     3
  //   side cycle: a tick thread per 800 ms and the stage it starts
  //   (at most three refused captures, < 1 s)                          3
  //   BOSS schedule check, one per 3000 ms, ends at once                1
  // that is 9 above the program at rest; 12 leaves room for a thread of
  // Wine's own. Threads whose work is done wait a while for the next start
  // (detached_thread_win32.h): at most kMaxIdleWorkers more. A thread per
  // call that waited out the 30 s hang would add some 37 side-cycle and 18
  // step threads before it ends.
  const int bound = idleThreads_ + 12 + lumo::kMaxIdleWorkers;
  const DWORD pid = GetProcessId(process_);
  const size_t logBefore = Log().size();
  ASSERT_TRUE(game().Hang(kHangMs));
  const DWORD hungAt = GetTickCount();

  int peak = 0, samples = 0, overBound = 0, silent = 0;
  auto awake = [&] { return HasEvent(game().Record(), "awake"); };
  while (!awake() && GetTickCount() - hungAt < kHangMs + 30000) {
    const int threads = ThreadCount(pid);
    peak = std::max(peak, threads);
    ++samples;
    if (threads > bound) ++overBound;
    if (!ConsoleAnswers(run_.console())) ++silent;
    Sleep(500);
  }
  const size_t logAwake = Log().size();
  std::printf("threads: %d at rest, at most %d in %d samples during the %u ms hang (bound %d)\n",
              idleThreads_, peak, samples, kHangMs, bound);
  ASSERT_TRUE(awake()) << "the stand-in did not wake";
  EXPECT_GE(samples, 20);
  EXPECT_EQ(overBound, 0) << "threads piled up: " << peak << " > " << bound;
  EXPECT_EQ(silent, 0) << "the console did not answer within 1 s";
  EXPECT_TRUE(Alive(process_));
  // While hung the tax task's panel step found nothing and the chain moved on.
  bool logged = false;
  for (size_t i = logBefore; i < logAwake; ++i)
    logged = logged || lumo_test::ClockMessage(Log()[i]) == kTechEntry;
  EXPECT_TRUE(logged) << "no chain line while the game hung";

  // Afterwards the chain comes round to the tax task, which clicks its notice.
  EXPECT_GE(WaitForLine(kTaxEntry, logAwake, kLapWaitMs), 0);
  EXPECT_TRUE(lumo_test::WaitUntil(
      [&] { return HasMessage(After(game().Record(), "awake"), WM_LBUTTONUP); }, kLapWaitMs))
      << "no click reached the game after the hang";
}

// Every call of the game seam on a game whose thread does not answer,
// timed: searches and captures give up, input is posted and not waited for.
TEST(HungGameSeam, EveryCallReturnsSoonAndSearchesFindNothing) {
  using lumo::ConsoleVariant;
  lumo_test::StandInOptions options;
  options.scenario = lumo_test::ReadText(lumo_test::SourcePath("standin/scenes/faults.scn"));
  ASSERT_FALSE(options.scenario.empty());
  options.inProcess = true;
  StandIn standIn;
  ASSERT_TRUE(standIn.Start(options));
  const lumo::TemplateSet templates = lumo::BuildTemplateSet(ConsoleVariant::XP);
  lumo::GameWindowRecord record;
  record.window = standIn.game();
  record.SetBox(lumo::GetWindowBox(standIn.game()));
  lumo::WindowGame window(ConsoleVariant::XP, templates, lumo::xpInputDevice, record);
  lumo::Game& game = window;  // used through the seam, as the routines do

  const lumo::SearchRegion whole{1, 1, 1000, 600};
  lumo::MatchPoint levy;
  ASSERT_TRUE(game.FindText("txt_can_levy", lumo::kNoticeGreen, whole, 2, levy) == lumo::SearchOutcome::kFound)
      << "the game must be seen while it answers";

  // Long enough that a call waiting for the game would still wait when
  // every call has been made.
  constexpr unsigned kSeamHangMs = 12000;
  ASSERT_TRUE(standIn.Hang(kSeamHangMs));
  bool found = false;
  lumo::MatchPoint p;
  struct Call {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Call> calls = {
      {"FindText",
       [&] { found |= game.FindText("txt_can_levy", lumo::kNoticeGreen, whole, 2, p) == lumo::SearchOutcome::kFound; }},
      {"FindPicture",
       [&] { found |= game.FindPicture("pic_close_x_button", whole, 2, p) == lumo::SearchOutcome::kFound; }},
      {"FindRenderedText",
       [&] {
         found |= game.FindRenderedText({"所需时间", 12, false, 0}, -1, whole, 2, p) ==
                  lumo::SearchOutcome::kFound;
       }},
      {"CaptureWhole", [&] { found |= game.CaptureWhole() != nullptr; }},
      {"Click", [&] { game.Click(levy); }},
      {"DoubleClick", [&] { game.DoubleClick(levy); }},
      {"LeftDown", [&] { game.LeftDown(levy); }},
      {"MouseMove", [&] { game.MouseMove(levy, lumo::kLeftButtonHeld); }},
      {"LeftUp", [&] { game.LeftUp(levy); }},
      {"KeyPress", [&] { game.KeyPress(27); }},
      {"SendText", [&] { game.SendText("12"); }},
      {"ActivateWindow", [&] { game.ActivateWindow(); }},
  };
  DWORD longest = 0;
  const char* longestName = "";
  for (const Call& call : calls) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    call.run();
    QueryPerformanceCounter(&end);
    const DWORD ms = DWORD((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    std::printf("  %-16s %5lu ms on the hung game\n", call.name, static_cast<unsigned long>(ms));
    // Far below the hang: the call did not wait for the game.
    EXPECT_LT(ms, 5000u) << call.name;
    if (ms > longest) {
      longest = ms;
      longestName = call.name;
    }
  }
  std::printf("longest wait on the hung game: %lu ms (%s)\n", static_cast<unsigned long>(longest),
              longestName);
  // Every call ran against a game that was still hung.
  EXPECT_FALSE(HasEvent(standIn.Record(), "awake")) << "the hang ended before the last call";
  EXPECT_FALSE(found) << "a search saw the hung game";

  // The posted input reaches the game once it answers again.
  EXPECT_TRUE(lumo_test::WaitUntil(
      [&] { return HasMessage(After(standIn.Record(), "hang"), WM_KEYDOWN, VK_ESCAPE); },
      kSeamHangMs + 10000));
}

}  // namespace
