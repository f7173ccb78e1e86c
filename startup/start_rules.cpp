#include "startup/start_rules.h"

#include <cctype>

namespace lumo {

bool HasTimeoutMessageBox(const SystemVersion& version) {
  return version.major > 5 || version.minor != 0;
}

uint32_t MessageBoxTimeoutValue(int timeoutMs) {
  return timeoutMs > 0 ? static_cast<uint32_t>(timeoutMs) : 0xFFFFFFFFu;
}

int MessageBoxAnswer(int systemCode) { return systemCode - 1; }

ConsoleVariant ChooseConsole(uint16_t packedVersion) {
  double major = packedVersion & 0xFF;
  double minor = (packedVersion >> 8) & 0xFF;
  return major + minor / 10 - 6 < -0.0000001 ? ConsoleVariant::XP : ConsoleVariant::Win7;
}

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

namespace {
// Letter case folds for ASCII letters only: the titles' other characters
// (Chinese among them) have no case, and UTF-8 bytes above 0x7F stay as they are.
std::string FoldCase(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}
}  // namespace

bool TitleMatches(const std::string& title, const std::string& pattern, bool contains) {
  if (pattern.empty()) return true;
  if (contains && FoldCase(title).find(FoldCase(pattern)) != std::string::npos) return true;
  return title == pattern;
}

bool ClassMatches(const std::string& className, const std::string& pattern) {
  return pattern.empty() || className == pattern;
}

}  // namespace lumo
