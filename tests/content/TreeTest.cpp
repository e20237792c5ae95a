// The inventory, the manifests and the tree name the same files, and each
// manifest entry is typed by its folder and extension.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/content/ContentFixture.h"

namespace gxtest::content {
namespace {

namespace fs = std::filesystem;

class Tree : public ContentTest {};

// Files the game itself writes into the tree while it runs.
bool writtenByTheGame(const std::string& path) {
  // Files that appear during play are left out, so a tree the game has already run in still equals
  // the inventory.
  return path.ends_with(".offset") || path.starts_with("assets/replays/");
}

// The two roots are relative, so the tests have to run from the directory that holds assets and
// mods. A missing root makes the iterator throw and fails the test.
std::set<std::string> treeFiles() {
  std::set<std::string> out;
  for (const char* top : {"assets", "mods/introMod"}) {
    for (const auto& f : fs::recursive_directory_iterator(top)) {
      if (!f.is_regular_file()) continue;
      // The generic form has forward slashes on every platform, which the prefix tests below and
      // the paths in the JSON rely on.
      std::string p = f.path().generic_string();
      if (p.starts_with("assets/engine/") || writtenByTheGame(p)) continue;
      out.insert(p);
    }
  }
  return out;
}

std::string expectedType(const std::string& path) {
  const std::string ext = fs::path(path).extension().string();
  if (ext == ".png") return "IMAGE";
  if (ext == ".ttf" || ext == ".otf") return "FONT";
  if (ext == ".webm") return "BINARY";
  // The extension alone cannot tell the two audio types apart. A path such as
  // assets/x/sounds/a.ogg gives SOUND, and the same file outside a sounds folder gives MUSIC.
  if (ext == ".ogg") return path.find("/sounds/") != std::string::npos ? "SOUND" : "MUSIC";
  return "TEXT";
}

TEST_F(Tree, InventoryManifestsAndTreeAgree) {
  std::set<std::string> inventory, manifests;
  for (const Json& e : content().inventory.at("entries"))
    for (const Json& f : e.at("files")) inventory.insert(f.get<std::string>());
  for (const auto& [library, m] : content().manifests)
    for (const Json& a : m.at("assets")) manifests.insert(a.at("path").get<std::string>());
  std::set<std::string> tree = treeFiles();
  std::set<std::string> mod;
  for (const std::string& p : tree)
    if (p.starts_with("mods/")) mod.insert(p);
  // The manifests do not cover the mod's files, so these are added from the tree itself. A mod
  // file the inventory lacks therefore shows up in the first comparison, not in the second.
  std::set<std::string> listed = manifests;
  listed.insert(mod.begin(), mod.end());
  EXPECT_EQ(inventory, tree);
  EXPECT_EQ(listed, tree);
}

TEST_F(Tree, ElevenManifestsTypedByFolderAndExtension) {
  EXPECT_EQ(content().manifests.size(), 11u);
  for (const auto& [library, m] : content().manifests) {
    SCOPED_TRACE(library);
    EXPECT_EQ(m.at("rootPath"), "..");
    EXPECT_EQ(m.at("name"), library);
    // The default library may hold paths anywhere below assets/, while a library such as week1 has
    // to stay below assets/week1/.
    const std::string folder = library == "default" ? "assets/" : "assets/" + library + "/";
    for (const Json& a : m.at("assets")) {
      const std::string path = a.at("path").get<std::string>();
      EXPECT_EQ(a.at("id"), path);
      EXPECT_TRUE(path.starts_with(folder)) << path;
      EXPECT_EQ(a.at("type"), expectedType(path)) << path;
    }
  }
  EXPECT_TRUE(content().manifests.at("tutorial").at("assets").empty());
  EXPECT_TRUE(content().manifests.at("week1").at("assets").empty());
}

}  // namespace
}  // namespace gxtest::content
