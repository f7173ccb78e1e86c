// Several accounts on one PC: the player may bind an assistant to the game
// window whose title holds a text of their choice (the browser shows the
// account or server there), written by hand in the settings file:
//
//   [多开]
//   绑定窗口标题=<text>
//
// The console has no control for it, so saving the console's settings,
// which writes key by key, leaves it alone.
#pragma once

#include <string>

#include "console/settings_file_win32.h"

namespace lumo {

extern const char* const kMultiAccountSection;  // "多开"
extern const char* const kBindWindowTitleKey;   // "绑定窗口标题"

// The key's value (UTF-8); empty when the file, the section or the key is
// missing. Reading writes nothing.
std::string ReadBindWindowTitle(const std::string& ansiPath = SettingsFilePath());

// Reads the key and hands it to the game window search as its title filter;
// called as the console is created, before its first search.
void LoadBindWindowTitle(const std::string& ansiPath = SettingsFilePath());

}  // namespace lumo
