#include "startup/folder_lock.h"

#include <cstdint>
#include <cstdio>

namespace lumo {

const char* const kFolderTakenText =
    "这个文件夹里的辅助已经在运行了。\n"
    "同一个文件夹只能运行一个辅助，否则设置、快照和报告会互相覆盖。\n"
    "多开时请把整个辅助文件夹复制一份（例如“辅助-账号2”），"
    "每个账号从自己的文件夹里启动辅助。";
const char* const kFolderTakenTitle = "Lumo提示您";

std::string FolderLockName(const std::string& foldedFolder) {
  std::string path = foldedFolder;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // FNV-1a, 64 bits.
  uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(hash));
  return std::string("Local\\LumoOriel.Folder.") + hex;
}

}  // namespace lumo
