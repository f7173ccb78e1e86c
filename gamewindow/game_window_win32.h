// Game window discovery on Windows: the search thread, its attempts along the
// Flash and Chromium class chains, and the found window with its box.
#pragma once

#include <windows.h>

#include <atomic>

#include "engine/console_access.h"
#include "gamewindow/game_window.h"
#include "platform/console_variant.h"

namespace lumo {

// The game window and its last measured box; one record per console variant.
// Written by attempt threads, read by every routine.
struct GameWindowRecord {
  std::atomic<HWND> window{nullptr};
  std::atomic<int32_t> left{0}, top{0}, width{0}, height{0};

  WindowBox Box() const;
  void SetBox(const WindowBox& box);
};

GameWindowRecord& GameWindowOf(ConsoleVariant variant);

// The window's rectangle as left, top, width, height; all 0 without one.
WindowBox GetWindowBox(HWND window);

// Walks the chain below the host window; null when a level is missing.
HWND FindGameWindowAlong(GameChain chain, HWND host);

// An attempt plays the host window that ChooseHostWindow picks among those
// on the desktop (the one this process claimed, else the first nobody
// claimed, its title holding the filter), and a successful attempt claims it
// (gamewindow/host_claim_win32.h), makes it the HostWindow and logs its
// title after the size lines.
//
// The search loop: clears the game window, then starts a Flash attempt every
// 200 ms (which falls back to the Chromium chain) until one stores a game
// window, cycling the console's title meanwhile and restoring it at the end;
// ends without a window when the console is closed. Blocks; run it in a
// thread of its own.
void GameWindowSearch(ConsoleVariant variant, ConsoleAccess& console);

// Starts GameWindowSearch in a new thread.
void StartGameWindowSearchThread(ConsoleVariant variant, ConsoleAccess& console);

// The fetch button: a new search unless one is running, in which case the
// reminder is logged instead.
void StartGameWindowSearch(ConsoleVariant variant, ConsoleAccess& console);

// One attempt along a chain, as the search starts it in its own thread.
void FindFlashGameWindow(ConsoleVariant variant, ConsoleAccess& console);
void FindChromiumGameWindow(ConsoleVariant variant, ConsoleAccess& console);

}  // namespace lumo
