// Game window discovery, the portable part: the class chains below the host
// browser's main window, the size rules and the texts the search shows.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// A window rectangle as left, top (screen coordinates), width, height.
struct WindowBox {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

constexpr const char* kHostWindowClass = "_New_Lumo";

enum class GameChain { Flash, Chromium };

// Classes from level 1 (a direct child of the host window) to level 6 (the
// game window itself).
constexpr int kChainLength = 6;
extern const char* const kFlashChain[kChainLength];
extern const char* const kChromiumChain[kChainLength];
const char* const* ChainClasses(GameChain chain);

// Smaller windows are refused; accepted windows this narrow or narrower get
// the narrow-layout warning.
constexpr int32_t kMinGameWidth = 900;
constexpr int32_t kMinGameHeight = 400;
constexpr int32_t kNarrowGameWidth = 950;

bool GameWindowSizeAccepted(const WindowBox& box);
bool NeedsNarrowLayoutWarning(const WindowBox& box);

extern const char* const kNarrowLayoutWarning;
extern const char* const kRepeatedSearchReminder;

// The clock-line messages that report an accepted game window's size.
std::string GameWidthMessage(GameChain chain, int32_t width);
std::string GameHeightMessage(GameChain chain, int32_t height);

// The search shows its progress in the console's title: this text followed
// by 0 to 7 ">" characters, one more every cycle, wrapping after 7.
extern const char* const kSearchTitle;
int NextSearchCount(int count);
std::string SearchTitle(int count);

}  // namespace lumo
