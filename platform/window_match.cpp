#include "platform/window_match.h"

namespace lumo {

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
