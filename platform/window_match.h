// How the window finder compares class names and titles; no window needed.
#pragma once

#include <string>

namespace lumo {

// Trailing blanks are not part of a class name or title.
std::string TrimTrailingBlanks(std::string text);
// An empty pattern matches every title; with contains set a title matches
// when it holds the pattern ignoring letter case, otherwise only when equal.
bool TitleMatches(const std::string& title, const std::string& pattern, bool contains);
// Class names compare exactly; an empty pattern matches every class.
bool ClassMatches(const std::string& className, const std::string& pattern);

}  // namespace lumo
