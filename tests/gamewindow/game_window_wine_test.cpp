// Game window discovery against the stand-in on both console variants: both
// chains, the size limits, the warning, the title while searching and the
// reminder for a second search; host windows claimed by other assistants.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_win32.h"
#include "gamewindow/game_window_win32.h"
#include "gamewindow/host_claim_win32.h"
#include "platform/host_window_win32.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/log_list.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

using lumo_test::WaitUntil;

std::vector<std::string> LogLines(ConsoleWindow* console) {
  return lumo_test::LogListLines(console->Control("列表框1"));
}

// A clock line: "[" hour ":" minute, then the message.
bool IsClockLine(const std::string& line, const std::string& message) {
  size_t close = line.find(']');
  return line.size() > message.size() && line[0] == '[' && close != std::string::npos &&
         line.substr(close) == message && line.find(':') < close;
}

struct Case {
  ConsoleVariant variant;
  bool chromium;
};

class GameWindowSearchTest : public ::testing::TestWithParam<Case> {
 protected:
  bool StartStandIn(int width, int height) {
    lumo_test::StandInOptions options;
    options.scenario = "scene a\nfill 0 0 2000 2000 0x406080\n";
    options.chromium = GetParam().chromium;
    options.width = width;
    options.height = height;
    options.x = 10;
    options.y = 10;
    return standIn.Start(options);
  }
  void OpenConsole() {
    console = ConsoleWindow::Create(GetParam().variant);
    ASSERT_NE(console, nullptr);
  }
  void TearDown() override {
    if (console) DestroyWindow(console->window());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    standIn.Stop();
  }
  GameChain chain() const { return GetParam().chromium ? GameChain::Chromium : GameChain::Flash; }
  lumo_test::StandIn standIn;
  ConsoleWindow* console = nullptr;
};

TEST_P(GameWindowSearchTest, FindsAWideGameWindowAndLogsItsSize) {
  ASSERT_TRUE(StartStandIn(1000, 600));
  OpenConsole();
  GameWindowRecord& record = GameWindowOf(GetParam().variant);
  ASSERT_TRUE(WaitUntil([&] { return record.window.load() == standIn.game(); }));
  EXPECT_TRUE(WaitUntil([&] { return console->Title() == console->NormalTitle(); }));
  EXPECT_TRUE(WaitUntil([&] { return LogLines(console).size() >= 3; }));
  WaitUntil([] { return false; }, 300);  // a warning, were there one, would be written by now
  std::vector<std::string> lines = LogLines(console);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(IsClockLine(lines[0], GameWidthMessage(chain(), 1000))) << lines[0];
  EXPECT_TRUE(IsClockLine(lines[1], GameHeightMessage(chain(), 600))) << lines[1];
  // The host window it plays, by its title; claimed, and the one the
  // console follows.
  EXPECT_TRUE(IsClockLine(lines[2], "]已绑定游戏窗口：Lumo游戏浏览器")) << lines[2];
  EXPECT_EQ(ClaimedHostWindow(), standIn.host());
  EXPECT_EQ(HostWindow.load(), standIn.host());
  RECT r;
  GetWindowRect(standIn.game(), &r);
  WindowBox box = record.Box();
  EXPECT_EQ(box.left, r.left);
  EXPECT_EQ(box.top, r.top);
  EXPECT_EQ(box.width, 1000);
  EXPECT_EQ(box.height, 600);
  // The size lines leave the log's selection alone.
  EXPECT_EQ(SendMessageW(console->Control("列表框1"), LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_P(GameWindowSearchTest, NarrowGameWindowIsAcceptedWithAWarning) {
  ASSERT_TRUE(StartStandIn(920, 560));
  OpenConsole();
  std::vector<std::string> lines;
  ASSERT_TRUE(WaitUntil([&] { return (lines = LogLines(console)).size() >= 4; }));
  EXPECT_TRUE(IsClockLine(lines[0], GameWidthMessage(chain(), 920))) << lines[0];
  EXPECT_TRUE(IsClockLine(lines[1], GameHeightMessage(chain(), 560))) << lines[1];
  EXPECT_EQ(lines[3], kNarrowLayoutWarning);
}

TEST_P(GameWindowSearchTest, SmallGameWindowsAreRefusedAndTheSearchGoesOn) {
  struct Size { int width, height; } sizes[] = {{899, 700}, {1000, 399}};
  for (const Size& s : sizes) {
    ASSERT_TRUE(StartStandIn(s.width, s.height));
    OpenConsole();
    GameWindowRecord& record = GameWindowOf(GetParam().variant);
    // The title cycles through several ">" counts while the search runs.
    std::vector<std::string> seen;
    WaitUntil([&] {
      std::string title = console->Title();
      if (seen.empty() || seen.back() != title) seen.push_back(title);
      return seen.size() >= 5;
    });
    ASSERT_GE(seen.size(), 5u);
    for (const std::string& title : seen) {
      if (title != console->NormalTitle()) {
        EXPECT_EQ(title.rfind(kSearchTitle, 0), 0u) << title;
      }
    }
    EXPECT_EQ(record.window.load(), nullptr);
    // Refused, but measured.
    EXPECT_EQ(record.Box().width, s.width);
    EXPECT_EQ(record.Box().height, s.height);

    // A second press while searching only reminds the user.
    SendMessageW(console->Control("按钮2"), BM_CLICK, 0, 0);
    std::vector<std::string> lines = LogLines(console);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsClockLine(lines[0], kRepeatedSearchReminder)) << lines[0];
    TearDown();
    console = nullptr;
  }
}

// Closing the console ends a search that has nothing to find: no thread goes
// on searching for, and writing the title of, a console that is gone.
TEST(GameWindowSearchEnd, ClosingTheConsoleEndsTheSearch) {
  for (ConsoleVariant variant : {ConsoleVariant::XP, ConsoleVariant::Win7}) {
    SCOPED_TRACE(variant == ConsoleVariant::XP ? "XP" : "WIN7+");
    ConsoleWindow* console = ConsoleWindow::Create(variant);
    ASSERT_NE(console, nullptr);
    struct Search {
      ConsoleVariant variant;
      ConsoleWindow* console;
    } search{variant, console};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
          auto* s = static_cast<Search*>(p);
          GameWindowSearch(s->variant, *s->console);
          return 0;
        },
        &search, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return console->Title().rfind(kSearchTitle, 0) == 0; }));
    DestroyWindow(console->window());
    // The thread's last title may be on its way to this thread: answer it.
    EXPECT_TRUE(WaitUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 30000));
    CloseHandle(thread);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
}

// Another assistant's claim on a host window, as a named object held by
// this test: the console passes that window by, says once that every game
// window is played, and takes a window once its claim ends.
TEST(HostClaims, ClaimedWindowsArePassedByUntilTheirClaimEnds) {
  const std::string scenario = "scene a\nfill 0 0 2000 2000 0x406080\n";
  lumo_test::StandIn one, two;
  lumo_test::StandInOptions options;
  options.scenario = scenario;
  options.title = L"Lumo 账号一";
  ASSERT_TRUE(one.Start(options));
  options.title = L"Lumo 账号二";
  options.x = 40;
  ASSERT_TRUE(two.Start(options));
  auto claim = [](HWND host) {
    const std::string name =
        HostClaimName(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host)));
    return CreateMutexW(nullptr, FALSE, lumo::Widen(name).c_str());
  };
  HANDLE claimOne = claim(one.host());
  HANDLE claimTwo = claim(two.host());
  ASSERT_NE(claimOne, nullptr);
  ASSERT_NE(claimTwo, nullptr);
  EXPECT_EQ(ClaimStateOf(one.host()), HostClaim::Others);

  ConsoleWindow* console = ConsoleWindow::Create(ConsoleVariant::XP);
  ASSERT_NE(console, nullptr);
  const std::string allClaimed = kAllHostsClaimedLine;
  auto count = [&](const std::string& message) {
    int n = 0;
    for (const std::string& line : LogLines(console)) n += IsClockLine(line, message) ? 1 : 0;
    return n;
  };
  EXPECT_TRUE(WaitUntil([&] { return count(allClaimed) == 1; }));
  // Ten more attempts: still the one line, and no window.
  WaitUntil([] { return false; }, 2000);
  EXPECT_EQ(count(allClaimed), 1);
  GameWindowRecord& record = GameWindowOf(ConsoleVariant::XP);
  EXPECT_EQ(record.window.load(), nullptr);

  CloseHandle(claimTwo);
  EXPECT_TRUE(WaitUntil([&] { return record.window.load() == two.game(); }));
  EXPECT_TRUE(WaitUntil([&] { return count("]已绑定游戏窗口：Lumo 账号二") == 1; }));
  EXPECT_EQ(ClaimStateOf(two.host()), HostClaim::Ours);
  EXPECT_EQ(ClaimedHostTitle(), "Lumo 账号二");
  EXPECT_EQ(count(allClaimed), 1);

  DestroyWindow(console->window());
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  CloseHandle(claimOne);
  one.Stop();
  two.Stop();
}

INSTANTIATE_TEST_SUITE_P(BothVariantsBothChains, GameWindowSearchTest,
                         ::testing::Values(Case{ConsoleVariant::XP, false},
                                           Case{ConsoleVariant::Win7, false},
                                           Case{ConsoleVariant::XP, true},
                                           Case{ConsoleVariant::Win7, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.variant == ConsoleVariant::XP ? "XP"
                                                                                        : "Win7") +
                                  (info.param.chromium ? "Chromium" : "Flash");
                         });

}  // namespace
}  // namespace lumo
