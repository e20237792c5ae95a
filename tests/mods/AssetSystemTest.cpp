/*
 * Runs ModkitAssets::init over a mod folder on disk and checks what the asset registry then
 * answers. A successful init with a built-in framework puts an overlay library in the "default"
 * slot; it looks in the mod folder first and falls back to the game library that was there before.
 * Tests therefore write the mod's files and install the game library first, call init, and then
 * read through Assets or straight from the overlay. The registry, its loaders and the current
 * ModkitAssets library are reached through static calls, so state carries over from one init to
 * the next within a test.
 */
#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

#include "mods/backends/ModkitAssets.h"
#include "mods/backends/PlatkitBackend.h"
#include "mods/backends/StagekitBackend.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/mods/ModFixture.h"

namespace gxtest {
namespace {

using mods::Framework;
using mods::ModkitAssets;
using mods::PlatkitModLibrary;
using platform::Assets;

// Decodes any bytes: the sound's object is the bytes themselves.
rt::Ref<rt::Object> bytesAsObject(const std::string&, const std::vector<uint8_t>& bytes, std::string&) {
  return rt::New<platform::ByteArray>(bytes);
}

// A null object, or one that is not a ByteArray, becomes "(none)", so a failed lookup shows up as
// a readable mismatch and stays distinct from an asset with no bytes.
std::string textOf(const rt::Ref<rt::Object>& object) {
  auto bytes = rt::refCast<platform::ByteArray>(object);
  return bytes ? std::string(bytes->bytes.begin(), bytes->bytes.end()) : "(none)";
}

class ModAssetSystemTest : public ModFixture {
 protected:
  void SetUp() override {
    ModFixture::SetUp();
    Assets::setLoader("SOUND", bytesAsObject);
    Assets::setLoader("MUSIC", bytesAsObject);
  }
  // The loaders belong to the static registry, not to the fixture, so they are emptied here;
  // otherwise they would still be set when the next test starts.
  void TearDown() override {
    Assets::setLoader("SOUND", {});
    Assets::setLoader("MUSIC", {});
    ModFixture::TearDown();
  }
  // Every init serves the one folder mods/introMod, given with its root already joined. An empty
  // framework leaves the choice to detection. The recorder is set first so that reports raised
  // during init itself are caught, and a null result means that init failed.
  rt::Ref<mods::ModkitAssetLibrary> init(std::optional<Framework> framework = {}) {
    mods::Modkit::onError() = recorder();
    auto dirs = std::make_shared<mods::Util::Folders>(mods::Util::Folders{"mods/introMod"});
    return ModkitAssets::init(mods::ModkitAssetsOptions{framework, rt::Value(), dirs, nullptr, {}, nullptr});
  }
  // Null when the "default" slot is empty or holds a library that is not a mod overlay, so tests
  // also use it to check that an overlay is installed at all.
  rt::Ref<PlatkitModLibrary> overlay() const {
    return rt::refCast<PlatkitModLibrary>(Assets::getLibrary("default"));
  }
};

TEST_F(ModAssetSystemTest, TheFrameworkIsDetectedOrGiven) {
  ASSERT_TRUE(init());
  ASSERT_TRUE(find("framework_autodetect"));
  EXPECT_EQ(find("framework_autodetect")->message, " going with STAGEKIT");
  EXPECT_EQ(find("framework_autodetect")->severity, mods::ModkitErrorType::NOTICE);
  EXPECT_TRUE(rt::refCast<mods::StagekitBackend>(ModkitAssets::library()->backend()));
  EXPECT_TRUE(overlay());

  reports_.clear();
  ASSERT_TRUE(init(Framework::PLATKIT));
  EXPECT_EQ(find("framework_init")->message, " user specified PLATKIT");
  EXPECT_FALSE(rt::refCast<mods::StagekitBackend>(ModkitAssets::library()->backend()));

  reports_.clear();
  // Keeps the working overlay from the PLATKIT init, so the check after the refused KHA init can
  // compare identity: a failed init must leave the installed overlay in place.
  rt::Ref<PlatkitModLibrary> installed = overlay();
  EXPECT_FALSE(init(Framework::KHA));
  EXPECT_EQ(find("failed_create_backend")->message, "could not create a backend for framework(KHA)!");
  EXPECT_EQ(overlay(), installed);

  reports_.clear();
  EXPECT_FALSE(init(Framework::CUSTOM));
  // CUSTOM without a back end class fails in a fixed order: the framework is announced, then the
  // absent class is reported, then the general creation failure.
  EXPECT_EQ(codes(), (std::vector<std::string>{"framework_init", "undefined_custom_backend", "failed_create_backend"}));
  EXPECT_EQ(find("failed_create_backend")->message, "could not create a backend for framework(CUSTOM)!");

  // A custom back end is a class made by name; a stub installs nothing.
  auto dirs = std::make_shared<mods::Util::Folders>();
  EXPECT_TRUE(ModkitAssets::init(mods::ModkitAssetsOptions{
      Framework::CUSTOM, rt::resolveClass("modkit.backends.StubBackend"), dirs, nullptr, {}, nullptr}));
  EXPECT_FALSE(ModkitAssets::exists("anything"));
  EXPECT_EQ(Assets::getLibrary("default"), nullptr);  // the earlier overlay was taken out
}

TEST_F(ModAssetSystemTest, OverlaysNeverStackAndDestroyPutsTheGameLibraryBack) {
  auto game = installGameLibrary();
  game->put("assets/data/introText.txt", "TEXT", "game text");
  // Each round finds the previous round's overlay in the "default" slot. The fallback must still
  // be the game library itself; wrapping the old overlay would make every init add another layer
  // to each lookup.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(init());
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->fallback(), game);
  }
  ModkitAssets::library()->destroy();
  EXPECT_EQ(Assets::getLibrary("default"), game);
  EXPECT_GE(game->unloads, 1);
  EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "game text");
  // The destroyed index answers "not there" without failing.
  EXPECT_FALSE(ModkitAssets::exists("assets/data/introText.txt"));
  EXPECT_FALSE(ModkitAssets::getText("assets/data/introText.txt"));
}

TEST_F(ModAssetSystemTest, ModFilesAnswerFirstThroughTheRegistry) {
  write("mods/introMod/data/introText.txt", "mod text");
  write("mods/introMod/images/logo.png", "mod png");
  write("mods/introMod/music/menu.ogg", "mod music");
  // This file sits at the mod's root under the same id as the asset in the "shared" library below.
  // A plain "x" asks the default library and gets the mod's text, while "shared:x" names its
  // library and bypasses the overlay.
  write("mods/introMod/x", "mod x");
  auto game = installGameLibrary();
  game->put("assets/data/introText.txt", "TEXT", "game text");
  game->put("assets/data/other.txt", "TEXT", "other");
  game->put("assets/images/logo.png", "TEXT", "game png as text");
  game->put("assets/music/menu.ogg", "MUSIC", "game music");
  auto shared = rt::New<MemoryLibrary>();
  shared->put("x", "TEXT", "shared x");
  Assets::registerLibrary("shared", shared);
  ASSERT_TRUE(init());

  // The overlay drops the leading "assets/" to find the mod's file, so this id is served from
  // mods/introMod/data/introText.txt.
  EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "mod text");
  EXPECT_EQ(Assets::getText("default:assets/data/introText.txt"), "mod text");
  EXPECT_EQ(Assets::getText("assets/data/other.txt"), "other");
  EXPECT_EQ(Assets::getText("shared:x"), "shared x");
  EXPECT_EQ(Assets::getText("x"), "mod x");
  EXPECT_TRUE(Assets::exists("assets/images/logo.png"));  // no type: BINARY, any mod file
  EXPECT_TRUE(overlay()->exists("assets/images/logo.png", ""));
  // The type matters to exists: a png answers to the empty type but not to SOUND. The isLocal
  // check further down passes even with FONT, for the same png.
  EXPECT_FALSE(overlay()->exists("assets/images/logo.png", "SOUND"));
  // A png is no text in the mod: the game's library answers.
  EXPECT_TRUE(Assets::exists("assets/images/logo.png", "TEXT"));
  EXPECT_EQ(overlay()->getPath("assets/images/logo.png"), "mods/introMod/images/logo.png");
  EXPECT_TRUE(overlay()->isLocal("assets/images/logo.png", "FONT"));
  // A mod ogg is generic audio: typed sound and music gets keep the game's.
  EXPECT_EQ(textOf(Assets::getMusic("assets/music/menu.ogg")), "game music");
  EXPECT_EQ(textOf(overlay()->getBytes("assets/music/menu.ogg")), "mod music");
  EXPECT_EQ(textOf(overlay()->getAudioBuffer("assets/music/menu.ogg")), "mod music");
  // loadText hands back a future-like result, so a missing text does not throw at the call but
  // when get() is called on it.
  EXPECT_EQ(overlay()->loadText("assets/data/introText.txt").get().asString(), "mod text");
  EXPECT_THROW(overlay()->loadText("assets/none.txt").get(), rt::Error);
  // The engine's own assets answer beside the libraries.
  EXPECT_TRUE(Assets::exists("gx/sounds/beep.ogg", "SOUND"));
  EXPECT_TRUE(Assets::getBytes("gx/sounds/beep.ogg"));
}

// A mod entry that cannot stand for the game's file (a folder, a pipe, a link
// out of the mod folder, a text past its size) is told once, naming the file
// and why, and the game's own file answers: the intro keeps the game's lines,
// the title its images.
TEST_F(ModAssetSystemTest, AModFileThatCannotStandForTheGamesIsToldOnceAndTheGamesAnswers) {
  write("outside/logo.png", "outside png");
  mkdir("mods/introMod/images");
  // The link itself lies inside the mod folder but its target does not, so the refusal has to come
  // from where the path leads, not from how it is spelled.
  std::filesystem::create_symlink(dir_ / "outside" / "logo.png", "mods/introMod/images/linked.png");
  mkdir("mods/introMod/images/folder.png");
  mkdir("mods/introMod/data/introText.txt");
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // the overlay must recognise the pipe before reading or this test would hang.
  ASSERT_EQ(mkfifo("mods/introMod/data/pipe.txt", 0600), 0);
  write("mods/introMod/data/huge.txt");
  // One byte past the limit: 4 << 20 is 4194304, so the file is 4194305 bytes long, the two
  // numbers the expected message quotes. Resizing sets the length without writing the content.
  std::filesystem::resize_file("mods/introMod/data/huge.txt", (4u << 20) + 1);
  auto game = installGameLibrary();
  for (const char* id : {"assets/images/linked.png", "assets/images/folder.png"}) game->put(id, "IMAGE", "game png");
  for (const char* id : {"assets/data/introText.txt", "assets/data/pipe.txt", "assets/data/huge.txt"})
    game->put(id, "TEXT", "game line");
  ASSERT_TRUE(init());
  // Drops the reports that init raised, so the count in the first row covers the lookups alone.
  reports_.clear();
  struct Row {
    const char* id;
    const char* code;
    const char* said;
  };
  const Row rows[] = {
      {"assets/images/linked.png", "refused_mod_file",
       "Mod file \"mods/introMod/images/linked.png\" is not used: it leads out of the mod folder; the game's own "
       "file stands"},
      {"assets/images/folder.png", "refused_mod_file",
       "Mod file \"mods/introMod/images/folder.png\" is not used: it is a folder, not a file; the game's own file "
       "stands"},
      {"assets/data/introText.txt", "refused_mod_file",
       "Mod file \"mods/introMod/data/introText.txt\" is not used: it is a folder, not a file; the game's own file "
       "stands"},
      {"assets/data/pipe.txt", "refused_mod_file",
       "Mod file \"mods/introMod/data/pipe.txt\" is not used: it is not a regular file (a pipe, device or socket); "
       "the game's own file stands"},
      {"assets/data/huge.txt", "read_mod_file",
       "Could not read mod file \"mods/introMod/data/huge.txt\": Could not read file mods/introMod/data/huge.txt: it "
       "is 4194305 bytes, past the 4194304 a text list may have; the game's own file stands"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const bool image = std::string(r.id).ends_with(".png");
    // Asks twice for the same id: both answers must come from the game, yet only one report may
    // exist afterwards, so a file asked for again and again does not flood the log.
    for (int again = 0; again < 2; ++again) {
      if (image) EXPECT_EQ(textOf(Assets::getBytes(r.id)), "game png");
      else EXPECT_EQ(Assets::getText(r.id), "game line");
    }
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].code, r.code);
    EXPECT_EQ(reports_[0].message, r.said);
    reports_.clear();
  }
}

TEST_F(ModAssetSystemTest, TextsComeBackWithTheModsMergeAndAppendFiles) {
  write("mods/introMod/_append/data/introText.txt", "mod line");
  // The payload replaces only the value at song.bpm, 100 becoming 150, while speed stays 2.0. The
  // result is written out again as compact JSON, which is why the game's spaces are missing from
  // the expected text.
  write("mods/introMod/_merge/data/song.json", R"({"merge":[{"target":"song.bpm","payload":150}]})");
  write("mods/introMod/_append/data/week.csv", "\"b\",\"2\"");
  // The merge row whose first cell is "a" replaces the game's row with that cell, so 1 becomes 9,
  // and the append file adds row "b" at the end. The rewritten table has an unquoted header,
  // quoted cells and CRLF between rows.
  write("mods/introMod/_merge/data/week.csv", "\"k\",\"v\"\n\"a\",\"9\"");
  // Cut off in the middle of a tag on purpose, to make the XML merge fail.
  write("mods/introMod/_merge/data/atlas.xml", "<data><item");
  auto game = installGameLibrary();
  game->put("assets/data/introText.txt", "TEXT", "game line\n");
  game->put("assets/data/song.json", "TEXT", "{ \"song\": { \"bpm\": 100, \"speed\": 2.0 } }");
  game->put("assets/data/week.csv", "TEXT", "\"k\",\"v\"\r\n\"a\",\"1\"");
  game->put("assets/data/atlas.xml", "TEXT", "<data/>");
  ASSERT_TRUE(init());
  EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "game line\nmod line");
  EXPECT_EQ(Assets::getText("assets/data/song.json"), R"({"song":{"bpm":150,"speed":2.0}})");
  EXPECT_EQ(Assets::getText("assets/data/week.csv"), "k,v\r\n\"a\",\"9\"\r\n\"b\",\"2\"");
  // A broken merge file is reported and leaves the game's text.
  reports_.clear();
  EXPECT_EQ(Assets::getText("assets/data/atlas.xml"), "<data/>");
  EXPECT_EQ(codes(), (std::vector<std::string>{"merge_error"}));
}

TEST_F(ModAssetSystemTest, ListsModKeysThenFallbackIds) {
  write("mods/introMod/images/a.png");
  write("mods/introMod/data/t.txt");
  auto game = installGameLibrary();
  game->put("assets/images/b.png", "IMAGE", "b");
  game->put("images/a.png", "IMAGE", "a");
  game->put("assets/data/t.txt", "TEXT", "t");
  ASSERT_TRUE(init());
  // The mod's key comes first and without "assets/". The game's own images/a.png has the same id
  // and is not listed twice, and t.txt is left out because it is no image.
  EXPECT_EQ(overlay()->list("IMAGE"), (std::vector<std::string>{"images/a.png", "assets/images/b.png"}));
  // A type the overlay has no getter for must throw even though the mod does have the file; the
  // message gives the type in lower case.
  try {
    overlay()->getAsset("assets/images/a.png", "TEMPLATE");
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Not sure how to get template: assets/images/a.png");
  }
}

TEST_F(ModAssetSystemTest, WithoutAGameLibraryOnlyModAssetsAnswer) {
  write("mods/introMod/data/a.txt", "a");
  ASSERT_TRUE(init());
  EXPECT_FALSE(overlay()->hasFallback());
  EXPECT_EQ(Assets::getText("assets/data/a.txt"), "a");
  EXPECT_FALSE(Assets::exists("assets/data/none.txt"));
  EXPECT_FALSE(Assets::getText("assets/data/none.txt"));
  // Without a game library the second init neither stacks nor keeps a stale overlay.
  ASSERT_TRUE(init());
  EXPECT_FALSE(overlay()->hasFallback());
  ModkitAssets::library()->destroy();
  EXPECT_EQ(Assets::getLibrary("default"), nullptr);
}

TEST_F(ModAssetSystemTest, InitEmptiesTheKitCacheButKeepsPinnedTracks) {
  write("own.ogg", "own");
  Assets::registerFile("own.ogg", "SOUND", (dir_ / "own.ogg").string());
  auto keep = rt::New<platform::ByteArray>();
  auto replaced = rt::New<platform::ByteArray>();
  Assets::pinSound("assets/songs/a/Inst.ogg", keep);
  Assets::pinSound("assets/songs/b/Inst.ogg", replaced);
  write("mods/introMod/songs/b/Inst.ogg", "mod track");
  installGameLibrary();
  // Loads the sound into the registry's cache. Holding the reference also keeps this object alive,
  // so a later decode cannot land at the same address and pass for it.
  rt::Ref<rt::Object> own = Assets::getSound("own.ogg");
  ASSERT_TRUE(own);

  ASSERT_TRUE(init(Framework::PLATKIT));  // leaves the kit's cache alone
  EXPECT_EQ(Assets::getSound("own.ogg"), own);
  // PLATKIT leaves the pins alone too: the pinned track still answers although the mod has a file
  // for that id.
  EXPECT_EQ(Assets::getSound("assets/songs/b/Inst.ogg"), replaced);

  ASSERT_TRUE(init());
  // The second init, with detection, empties the cache, so own.ogg is decoded again from its
  // registered file into a new object.
  EXPECT_NE(Assets::getSound("own.ogg"), own);
  EXPECT_EQ(Assets::getSound("assets/songs/a/Inst.ogg"), keep);
  // The mod serves that id now: the pin is gone and the mod's bytes answer.
  EXPECT_NE(Assets::getSound("assets/songs/b/Inst.ogg"), replaced);
  EXPECT_EQ(textOf(Assets::getBytes("assets/songs/b/Inst.ogg")), "mod track");
}

}  // namespace
}  // namespace gxtest
