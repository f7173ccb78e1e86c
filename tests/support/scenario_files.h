// Scenario files of the source tree for end-to-end tests: reading them from
// the Windows side and taking each scene's drawing apart from its moves.
#pragma once

#include <map>
#include <string>

namespace lumo_test {

// A file's bytes; empty when it cannot be read.
std::string ReadText(const std::wstring& path);

// A path below the source tree as Wine sees it (drive Z: is the root).
std::wstring SourcePath(const char* relative);

// Each scene's drawing, by name: its lines without clicks, keys and timers,
// so that a stand-in can show the scene alone.
std::map<std::string, std::string> SceneDrawings(const std::string& scenario);

}  // namespace lumo_test
