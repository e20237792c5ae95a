/*
 * Builds ModkitAssetLibrary objects over small mod folders and checks how ids are answered: which
 * folder wins, which types an extension admits, what listings leave out and which ids are refused.
 * The folders are read while the library is constructed, so each test writes its files first and
 * calls index() afterwards. Problems found on the way arrive in the fixture's recorder.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <unistd.h>

#include "mods/backends/ModkitAssetLibrary.h"
#include "mods/backends/ModkitAssetType.h"
#include "mods/backends/PlatkitBackend.h"
#include "tests/mods/ModFixture.h"

namespace gxtest {
namespace {

using mods::ModkitAssetLibrary;
using mods::ModkitAssetType;

class ModIndexTest : public ModFixture {
 protected:
  // The callback is set before the library exists, because a folder that cannot be listed is
  // already reported during construction.
  rt::Ref<ModkitAssetLibrary> index(std::vector<std::optional<std::string>> dirs,
                                    std::optional<std::vector<std::string>> ignored = {},
                                    std::shared_ptr<mods::ExtensionMap> extensions = nullptr) {
    mods::Modkit::onError() = recorder();
    return rt::New<ModkitAssetLibrary>(mods::ModkitAssetLibraryOptions{
        rt::New<mods::PlatkitBackend>(), std::make_shared<mods::Util::Folders>(std::move(dirs)), nullptr, ignored,
        extensions});
  }
};

TEST_F(ModIndexTest, TheLastFolderWinsAndTheIgnoreListOnlyHidesChecks) {
  write("mods/a/data/introText.txt", "a");
  write("mods/b/data/introText.txt", "b");
  write("mods/a/gx/sounds/beep.ogg");
  // The empty entry between the two folders is passed over. The ignore list matches the id exactly
  // as asked: with "assets/" the check fails, without it the same file passes, and file() serves
  // both spellings.
  auto lib = index({"mods/a", std::nullopt, "mods/b"}, std::vector<std::string>{"assets/data/introText.txt"});
  EXPECT_EQ(lib->file("assets/data/introText.txt"), "mods/b/data/introText.txt");
  EXPECT_EQ(lib->file("data/introText.txt"), "mods/b/data/introText.txt");
  EXPECT_EQ(lib->file("gx/sounds/beep.ogg"), "mods/a/gx/sounds/beep.ogg");
  EXPECT_EQ(lib->file("assets/none.txt"), "");
  // With a folder given, an id that is not indexed still gets a path: the prefix is dropped and
  // the rest joined to the folder, even though mods/x does not exist.
  EXPECT_EQ(lib->file("assets/none.txt", "mods/x"), "mods/x/none.txt");
  EXPECT_FALSE(lib->check("assets/data/introText.txt"));
  EXPECT_TRUE(lib->check("data/introText.txt"));
  // Naming a folder reads that folder's copy, so "a" comes back although mods/b wins the index.
  EXPECT_EQ(lib->getTextDirectly("data/introText.txt", "mods/a"), "a");
}

TEST_F(ModIndexTest, TypesComeFromExtensions) {
  write("mods/m/images/logo.png");
  write("mods/m/images/logo.dat");
  write("mods/m/sounds/hit.ogg");
  write("mods/m/LOGO.PNG");
  write("mods/m/README");
  auto lib = index({"mods/m"});
  // A png passes as IMAGE, as BYTES and with no type, but not as TEXT. An unlisted extension such
  // as dat, or none at all, passes for the specific types asked here. The folder name plays no
  // part: sounds/hit.ogg is AUDIO_GENERIC and fails as AUDIO_SOUND. Case is ignored, so LOGO.PNG
  // is an image.
  const std::tuple<const char*, std::optional<std::string>, bool> cases[] = {
      {"assets/images/logo.png", ModkitAssetType::IMAGE, true},
      {"assets/images/logo.png", ModkitAssetType::BYTES, true},
      {"assets/images/logo.png", std::nullopt, true},
      {"assets/images/logo.png", ModkitAssetType::TEXT, false},
      {"assets/images/logo.dat", ModkitAssetType::TEXT, true},
      {"assets/images/logo.dat", ModkitAssetType::AUDIO_SOUND, true},
      {"assets/sounds/hit.ogg", ModkitAssetType::AUDIO_SOUND, false},
      {"assets/sounds/hit.ogg", ModkitAssetType::AUDIO_MUSIC, false},
      {"assets/sounds/hit.ogg", ModkitAssetType::AUDIO_GENERIC, true},
      {"assets/LOGO.PNG", ModkitAssetType::IMAGE, true},
      {"assets/README", ModkitAssetType::FONT, true},
      {"assets/missing.png", std::nullopt, false},
  };
  for (const auto& [id, type, expected] : cases) EXPECT_EQ(lib->check(id, type), expected) << id << " " << type.value_or("-");
  EXPECT_EQ(lib->getType("assets/README"), ModkitAssetType::BYTES);
}

TEST_F(ModIndexTest, TheCallersExtensionsWinInTheCallersMap) {
  write("mods/m/images/logo.png");
  // The library works in this very map. Defaults fill in missing extensions only, so png stays
  // TEXT while ogg appears.
  auto extensions = std::make_shared<mods::ExtensionMap>(mods::ExtensionMap{{"png", ModkitAssetType::TEXT}});
  auto lib = index({"mods/m"}, {}, extensions);
  EXPECT_TRUE(lib->check("assets/images/logo.png", std::string(ModkitAssetType::TEXT)));
  EXPECT_FALSE(lib->check("assets/images/logo.png", std::string(ModkitAssetType::IMAGE)));
  EXPECT_EQ(extensions->at("png"), ModkitAssetType::TEXT);
  EXPECT_EQ(extensions->at("ogg"), ModkitAssetType::AUDIO_GENERIC);  // defaults added into it
}

TEST_F(ModIndexTest, ListModFilesSkipsMergeAndAppendKeys) {
  write("mods/m/data/a.txt");
  write("mods/m/_merge/data/a.txt");
  write("mods/m/_append/data/a.txt");
  // Not inside _merge, but its name starts the same way, and it must stay out of the listing too.
  write("mods/m/_mergelist.txt");
  write("mods/m/images/b.png");
  auto lib = index({"mods/m"});
  auto all = lib->listModFiles();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"data/a.txt", "images/b.png"}));
  EXPECT_EQ(lib->listModFiles(std::string(ModkitAssetType::IMAGE)), std::vector<std::string>{"images/b.png"});
}

TEST_F(ModIndexTest, NoIdLeadsOutOfItsModFolder) {
  write("secret.txt", "secret");
  write("mods/m/images/ok.png");
  // The link lies inside the mod folder but resolves to a file above it, so the id looks harmless
  // and only the resolved path shows the escape.
  std::filesystem::create_symlink(dir_ / "secret.txt", "mods/m/images/leak.txt");
  std::filesystem::create_directory_symlink(dir_ / "mods/m", "mods/m/images/loop");
  write("elsewhere/linked/inside.txt", "in");
  // Here the mod folder itself is a link. Its target counts as the root, so files below it stay
  // inside.
  std::filesystem::create_directory_symlink(dir_ / "elsewhere/linked", "mods/linked");
  auto lib = index({"mods/m", "mods/linked"});
  // Covers parent steps with and without the prefix, absolute paths, a drive letter, a prefix with
  // nothing after it, the linked file and backslash separators.
  const char* escapes[] = {"assets/images/../../secret.txt", "assets/../secret.txt", "../../secret.txt",
                           "/etc/passwd",   "assets//etc/passwd", "C:/secret.txt",
                           "assets/",       "images/leak.txt",    "assets\\..\\..\\secret.txt"};
  for (const char* id : escapes) {
    EXPECT_FALSE(lib->check(id)) << id;
    EXPECT_EQ(lib->file(id), "") << id;
    EXPECT_FALSE(lib->getTextDirectly(id, "mods/m")) << id;
  }
  auto files = lib->listModFiles();
  std::sort(files.begin(), files.end());
  // The link back up was never entered; the linked file pointing out is not
  // listed; the linked mod folder itself serves.
  EXPECT_EQ(files, (std::vector<std::string>{"images/ok.png", "inside.txt"}));
  EXPECT_TRUE(lib->check("assets/inside.txt"));
  // The linked file pointing out is told once, however often it is asked for.
  EXPECT_EQ(codes(), std::vector<std::string>{"refused_mod_file"});
  EXPECT_THAT(reports_[0].message, testing::HasSubstr("mods/m/images/leak.txt\" is not used: it leads out of the mod folder"));
}

TEST_F(ModIndexTest, AnUnlistableFolderIsReportedTheOthersIndexed) {
  write("mods/a/one.txt");
  write("mods/b/two.txt");
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  std::filesystem::permissions("mods", std::filesystem::perms::all);
  std::filesystem::permissions("mods/b", std::filesystem::perms::all);
  std::filesystem::permissions("mods/b/two.txt", std::filesystem::perms::all);
  // Listing mods/a now fails for an ordinary user, while the folders above stay open so mods/b can
  // be reached. The check runs in a child process because dropping to another user cannot be
  // undone for later tests. The child exits with 0 only if the failure was reported once and
  // two.txt is still listed; 3 means the user could not be changed.
  std::filesystem::permissions("mods/a", std::filesystem::perms::none);
  // Run where permissions hold (root reads everything): drop to nobody.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
        auto lib = index({"mods/a", "mods/b"});
        const bool reported = count("index_mod_failed") == 1 &&
                              find("index_mod_failed")->message.starts_with("ModAssetLibrary._initMod(mods/a) failed : ");
        std::_Exit(reported && lib->listModFiles() == std::vector<std::string>{"two.txt"} ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace gxtest
