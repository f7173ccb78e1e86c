#include "tests/support/scenario_files.h"

#include <windows.h>

#include <sstream>

namespace lumo_test {

std::string ReadText(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  std::string out;
  if (f == INVALID_HANDLE_VALUE) return out;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  CloseHandle(f);
  return out;
}

std::wstring SourcePath(const char* relative) {
  const std::string unix = std::string(LUMO_SOURCE_DIR) + "/" + relative;
  std::wstring path = L"Z:";
  for (char c : unix) path += c == '/' ? L'\\' : wchar_t(c);
  return path;
}

std::map<std::string, std::string> SceneDrawings(const std::string& scenario) {
  std::map<std::string, std::string> scenes;
  std::string current;
  std::istringstream in(scenario);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream words(line.substr(start));
    std::string element;
    words >> element;
    if (element == "scene") {
      words >> current;
      scenes[current];
    } else if (!current.empty() && element != "click" && element != "key" && element != "after") {
      scenes[current] += line.substr(start) + "\n";
    }
  }
  return scenes;
}

}  // namespace lumo_test
