// The console's log list as tests and tools read it from outside the
// assistant: the list box's lines, asked for one by one.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace lumo_test {

// The list's lines from index `from` on, as UTF-8; it stops at a line the
// list no longer has (it shrank while being read). None for a null list.
std::vector<std::string> LogListLines(HWND list, size_t from = 0);

// How many of the lines end with `tail` (a clock line's message, say).
int CountLinesEndingWith(const std::vector<std::string>& lines, const std::string& tail);

}  // namespace lumo_test
