#include "gamewindow/game_window_win32.h"

#include "engine/detached_thread_win32.h"
#include "gamewindow/host_claim_win32.h"
#include "platform/host_window_win32.h"
#include "platform/window_finder_win32.h"

namespace lumo {

WindowBox GameWindowRecord::Box() const {
  WindowBox box;
  box.left = left.load(std::memory_order_relaxed);
  box.top = top.load(std::memory_order_relaxed);
  box.width = width.load(std::memory_order_relaxed);
  box.height = height.load(std::memory_order_relaxed);
  return box;
}

void GameWindowRecord::SetBox(const WindowBox& box) {
  left.store(box.left, std::memory_order_relaxed);
  top.store(box.top, std::memory_order_relaxed);
  width.store(box.width, std::memory_order_relaxed);
  height.store(box.height, std::memory_order_relaxed);
}

GameWindowRecord& GameWindowOf(ConsoleVariant variant) {
  static GameWindowRecord xp, win7;
  return variant == ConsoleVariant::XP ? xp : win7;
}

WindowBox GetWindowBox(HWND window) {
  RECT r = {0, 0, 0, 0};
  if (!window || !GetWindowRect(window, &r)) r = RECT{0, 0, 0, 0};
  WindowBox box;
  box.left = r.left;
  box.top = r.top;
  box.width = r.right - r.left;
  box.height = r.bottom - r.top;
  return box;
}

HWND FindGameWindowAlong(GameChain chain, HWND host) {
  HWND level = host;
  const char* const* classes = ChainClasses(chain);
  for (int i = 0; i < kChainLength && level; ++i) {
    // A missing level ends the walk: looking further among the top-level
    // windows could take an unrelated program's window for the game.
    level = FindChildWindow(level, nullptr, classes[i], "", false);
  }
  return level;
}

namespace {

AllClaimedNotice& AllClaimed() {
  static AllClaimedNotice notice;
  return notice;
}

// The host window an attempt plays and its title; null when there is none
// to play. With one browser and one assistant that is the browser's window.
struct HostPick {
  HWND host = nullptr;
  std::string title;
};

HostPick PickHostWindow(ConsoleAccess& console) {
  const std::vector<HWND> hosts = ListHostWindows();
  std::vector<HostWindowSeen> seen;
  for (HWND host : hosts) seen.push_back(HostWindowSeen{WindowTitle(host), ClaimStateOf(host)});
  const HostChoice choice = ChooseHostWindow(seen, HostTitleFilter());
  if (AllClaimed().ShouldLog(choice.outcome)) console.AppendClockLine(kAllHostsClaimedLine);
  HostPick pick;
  if (choice.outcome == HostChoiceOutcome::Chosen) {
    pick.host = hosts[static_cast<size_t>(choice.index)];
    pick.title = seen[static_cast<size_t>(choice.index)].title;
  }
  return pick;
}

void CheckGameWindowSize(ConsoleVariant variant, ConsoleAccess* console) {
  if (NeedsNarrowLayoutWarning(GameWindowOf(variant).Box())) {
    console->AppendLine(kNarrowLayoutWarning, kKeepSelection);
  }
}

// Steps shared by both chains once the game window of the chain is known.
void MeasureGameWindow(ConsoleVariant variant, ConsoleAccess& console, GameChain chain,
                       HWND game, const HostPick& pick) {
  GameWindowRecord& record = GameWindowOf(variant);
  WindowBox box = GetWindowBox(game);
  record.SetBox(box);
  if (!GameWindowSizeAccepted(box)) return;
  // Another assistant may have claimed the window since the pick; the next
  // attempt passes it by.
  if (!ClaimHostWindow(pick.host, pick.title)) return;
  HostWindow.store(pick.host, std::memory_order_relaxed);
  record.window.store(game, std::memory_order_relaxed);
  console.AppendClockLine(GameWidthMessage(chain, box.width), kKeepSelection);
  console.AppendClockLine(GameHeightMessage(chain, box.height), kKeepSelection);
  console.AppendClockLine(BoundHostMessage(pick.title), kKeepSelection);
  StartDetachedThread([variant, &console] { CheckGameWindowSize(variant, &console); });
}

}  // namespace

void FindFlashGameWindow(ConsoleVariant variant, ConsoleAccess& console) {
  const HostPick pick = PickHostWindow(console);
  HWND game = pick.host ? FindGameWindowAlong(GameChain::Flash, pick.host) : nullptr;
  if (!game) {
    StartDetachedThread([variant, &console] { FindChromiumGameWindow(variant, console); });
    return;
  }
  MeasureGameWindow(variant, console, GameChain::Flash, game, pick);
}

void FindChromiumGameWindow(ConsoleVariant variant, ConsoleAccess& console) {
  const HostPick pick = PickHostWindow(console);
  HWND game = pick.host ? FindGameWindowAlong(GameChain::Chromium, pick.host) : nullptr;
  if (game) MeasureGameWindow(variant, console, GameChain::Chromium, game, pick);
}

void GameWindowSearch(ConsoleVariant variant, ConsoleAccess& console) {
  GameWindowRecord& record = GameWindowOf(variant);
  record.window.store(nullptr, std::memory_order_relaxed);
  int count = 0;
  while (true) {
    StartDetachedThread([variant, &console] { FindFlashGameWindow(variant, console); });
    Sleep(200);
    // Nobody is left to show a search to once the console is closed.
    if (!console.IsOpen()) return;
    count = NextSearchCount(count);
    console.SetTitle(SearchTitle(count));
    if (record.window.load(std::memory_order_relaxed)) break;
  }
  console.SetTitle(console.NormalTitle());
}

void StartGameWindowSearchThread(ConsoleVariant variant, ConsoleAccess& console) {
  StartDetachedThread([variant, &console] { GameWindowSearch(variant, console); });
}

void StartGameWindowSearch(ConsoleVariant variant, ConsoleAccess& console) {
  if (console.Title() != console.NormalTitle()) {
    console.AppendClockLine(kRepeatedSearchReminder, kSelectNewest);
    return;
  }
  StartGameWindowSearchThread(variant, console);
}

}  // namespace lumo
