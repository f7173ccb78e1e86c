// Start-up decisions that need no window: which message box call suits the
// system, what its answer means, which console variant to open, and how the
// window finder compares class names and titles.
#pragma once

#include <cstdint>
#include <string>

#include "console/console_layout.h"
#include "startup/process_state.h"

namespace lumo {

// Version 5.0 and older have no time-out capable message box.
bool HasTimeoutMessageBox(const SystemVersion& version);
// The time-out passed to the time-out capable call: "forever" unless positive.
uint32_t MessageBoxTimeoutValue(int timeoutMs);
// Our answer for a system button code: one less, so OK is 0 and Cancel 1.
int MessageBoxAnswer(int systemCode);

constexpr int kAnswerOk = 0;
constexpr int kAnswerCancel = 1;

// From the low 16 bits of the packed version (low byte major, high byte
// minor): systems older than 6.0 get the XP console.
ConsoleVariant ChooseConsole(uint16_t packedVersion);

// Trailing blanks are not part of a class name or title.
std::string TrimTrailingBlanks(std::string text);
// An empty pattern matches every title; with contains set a title matches
// when it holds the pattern ignoring letter case, otherwise only when equal.
bool TitleMatches(const std::string& title, const std::string& pattern, bool contains);
// Class names compare exactly; an empty pattern matches every class.
bool ClassMatches(const std::string& className, const std::string& pattern);

}  // namespace lumo
