// The folder lock's name: one per folder, however the path is written.
#include <gtest/gtest.h>

#include "startup/folder_lock.h"

namespace lumo {
namespace {

TEST(FolderLockName, OneNamePerFolder) {
  const std::string a = FolderLockName("C:\\GAMES\\LUMO-账号1");
  EXPECT_EQ(a.rfind("Local\\LumoOriel.Folder.", 0), 0u) << a;
  EXPECT_EQ(a.size(), std::string("Local\\LumoOriel.Folder.").size() + 16);
  // The same folder with a trailing separator or forward slashes.
  EXPECT_EQ(FolderLockName("C:\\GAMES\\LUMO-账号1\\"), a);
  EXPECT_EQ(FolderLockName("C:/GAMES/LUMO-账号1/"), a);
  // Another folder, and a folder inside this one.
  EXPECT_NE(FolderLockName("C:\\GAMES\\LUMO-账号2"), a);
  EXPECT_NE(FolderLockName("C:\\GAMES\\LUMO-账号1\\COPY"), a);
  // A deep path still gives a short name without further backslashes.
  const std::string deep = FolderLockName("C:\\" + std::string(600, 'X'));
  EXPECT_EQ(deep.size(), a.size());
  EXPECT_EQ(deep.find('\\', 6), std::string::npos);
}

}  // namespace
}  // namespace lumo
