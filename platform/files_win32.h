// Files beside the executable: the folder it lives in, and the small UTF-8
// text files the assistant writes for a player to open in Notepad.
#pragma once

#include <string>
#include <vector>

namespace lumo {

// The executable's folder with its trailing backslash; empty when Windows
// cannot say.
std::wstring ExecutableFolder();

// Writes the lines as UTF-8 with a byte-order mark and CRLF line ends, as
// Notepad reads them. A write that fails (a full disk) leaves no half file
// behind; false then.
bool WriteTextFile(const std::wstring& path, const std::vector<std::string>& lines);

}  // namespace lumo
