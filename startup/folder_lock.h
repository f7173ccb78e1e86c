// One assistant per folder. Each assistant keeps its settings file,
// templates, snapshots and reports beside its executable, so two started
// from one folder would overwrite each other's: the second one says so and
// ends before it writes anything. Players with several accounts copy the
// folder, one per account.
#pragma once

#include <string>

namespace lumo {

extern const char* const kFolderTakenText;
extern const char* const kFolderTakenTitle;  // "Lumo提示您"

// The name of the folder's lock, a kernel object in the session's
// namespace: "Local\LumoOriel.Folder." and a 64-bit hash of the folder's
// path, which the caller has case-folded as the file system compares names
// (UTF-8). Either separator and a trailing one name the same folder; the
// hash keeps the name short and free of backslashes, whatever the path.
std::string FolderLockName(const std::string& foldedFolder);

}  // namespace lumo
