/*
 * Runs the mod file system facade against real files: listings, existence tests, reads and
 * symbolic links. The tests share the tree that SetUp writes under mods/introMod, and their paths
 * resolve against the fixture's temporary working folder. Listings are sorted before their names
 * are compared, so the order the disk returns does not matter.
 */
#include <algorithm>

#include "mods/fs/ModkitFileSystem.h"
#include "mods/fs/SysFileSystem.h"
#include "runtime/Error.h"
#include "tests/mods/ModFixture.h"

namespace gxtest {
namespace {

using mods::ModkitFileSystem;
using mods::SysFileSystem;

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class ModFileSystemTest : public ModFixture {
 protected:
  void SetUp() override {
    ModFixture::SetUp();
    write("mods/introMod/data/introText.txt", "hello");
    write("mods/introMod/images/logo.png", "png");
    write("mods/introMod/data/songs/x.json", "{}");
    // Holds no file, so readDirectory shows "empty" while the recursive listing has nothing to add
    // for it.
    mkdir("mods/introMod/empty/deeper");
  }
};

TEST_F(ModFileSystemTest, ListsFilesRelativeOrFull) {
  const std::vector<std::string> relative = {"data/introText.txt", "data/songs/x.json", "images/logo.png"};
  // A bare path gives names relative to the folder. A trailing slash, or a backslash in the path,
  // gives names with the folder in front.
  EXPECT_EQ(sorted(ModkitFileSystem::readDirectoryRecursive("mods/introMod")), relative);
  const std::vector<std::string> full = {"mods/introMod/data/introText.txt", "mods/introMod/data/songs/x.json",
                                         "mods/introMod/images/logo.png"};
  EXPECT_EQ(sorted(ModkitFileSystem::readDirectoryRecursive("mods/introMod/")), full);
  EXPECT_EQ(sorted(ModkitFileSystem::readDirectoryRecursive("mods\\introMod")), full);
  // A missing folder, a path to a file and a tree without files each give an empty list instead of
  // raising.
  EXPECT_TRUE(ModkitFileSystem::readDirectoryRecursive("mods/missing").empty());
  EXPECT_TRUE(ModkitFileSystem::readDirectoryRecursive("mods/introMod/data/introText.txt").empty());
  EXPECT_TRUE(ModkitFileSystem::readDirectoryRecursive("mods/introMod/empty").empty());
  EXPECT_FALSE(ModkitFileSystem::readDirectory("mods/missing"));
  EXPECT_EQ(sorted(*ModkitFileSystem::readDirectory("mods/introMod")),
            (std::vector<std::string>{"data", "empty", "images"}));
}

TEST_F(ModFileSystemTest, TestsAndReads) {
  EXPECT_TRUE(ModkitFileSystem::exists("mods/introMod"));
  EXPECT_TRUE(ModkitFileSystem::isDirectory("mods/introMod"));
  EXPECT_FALSE(ModkitFileSystem::isDirectory("mods/introMod/images/logo.png"));
  EXPECT_FALSE(ModkitFileSystem::isDirectory("nothing/here"));
  EXPECT_EQ(ModkitFileSystem::getFileContent("mods/introMod/data/introText.txt"), "hello");
  EXPECT_FALSE(ModkitFileSystem::getFileContent("mods/introMod/none.txt"));
  EXPECT_FALSE(ModkitFileSystem::getFileBytes("mods/introMod/none.txt"));
  EXPECT_THROW(SysFileSystem::getFileContent("mods/introMod/none.txt"), rt::Error);
  EXPECT_THROW(SysFileSystem::getFileBytes("mods/introMod/none.txt"), rt::Error);
  // A folder exists but is no file: the facade raises like the native reads.
  EXPECT_THROW(ModkitFileSystem::getFileContent("mods/introMod/data"), rt::Error);
}

TEST_F(ModFileSystemTest, TextKeepsInvalidBytesAndDropsTheByteOrderMark) {
  write("mods/introMod/bom.txt", "\xEF\xBB\xBFok\xFF\xC3");
  // Seven bytes were written: the three of the mark, then "ok" and two that are not UTF-8. Text
  // loses the first three; the byte read keeps all seven.
  EXPECT_EQ(ModkitFileSystem::getFileContent("mods/introMod/bom.txt"), "ok\xFF\xC3");
  EXPECT_EQ(ModkitFileSystem::getFileBytes("mods/introMod/bom.txt")->size(), 7u);
}

TEST_F(ModFileSystemTest, NeverEntersALinkedFolder) {
  // The target resolves from the link's own folder, so ".." leads back to mods/introMod and
  // following it would list the tree inside itself.
  std::filesystem::create_directory_symlink("..", "mods/introMod/data/loop");
  std::filesystem::create_directory_symlink("/tmp", "mods/introMod/outside");
  const auto files = ModkitFileSystem::readDirectoryRecursive("mods/introMod");
  EXPECT_EQ(files.size(), 3u);
}

}  // namespace
}  // namespace gxtest
