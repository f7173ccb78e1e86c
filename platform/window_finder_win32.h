// The window finder: a direct child of a window by class name and title.
#pragma once

#include <windows.h>

#include <string>

namespace lumo {

// The first direct child of parent (the desktop when null) after after (from
// the first child when null) whose class name equals classPattern exactly and
// whose title matches titlePattern (contained, ignoring letter case, when
// contains is set; otherwise equal). Empty patterns match every window.
HWND FindChildWindow(HWND parent, HWND after, const std::string& classPattern,
                     const std::string& titlePattern, bool contains);

}  // namespace lumo
