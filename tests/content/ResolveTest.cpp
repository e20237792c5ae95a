// Every inventory entry resolves, as its reader asks for it (with or
// without a current level), to the file the inventory names, and that file
// decodes through our own loaders.
#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "tests/content/AssetLookup.h"

namespace gxtest::content {
namespace {

using platform::Assets;
using platform::AssetType;

class Resolve : public ContentTest {};

TEST_F(Resolve, ImagesAndGridSheetsResolveToTheirFileAndDecode) {
  for (const Json& e : entriesOf({"image", "grid"})) {
    SCOPED_TRACE(e.at("id").get<std::string>());
    const std::string id = resolvedId(e, "images/" + e.at("key").get<std::string>() + ".png", AssetType::IMAGE);
    // The two ids come by different routes: one from the game's path rules and the entry's level,
    // the other from the library and file the inventory lists. A file placed in the wrong library
    // shows up here as a mismatch.
    EXPECT_EQ(id, fileId(e));
    auto bitmap = Assets::getBitmapData(id, false);
    ASSERT_TRUE(bitmap);
    EXPECT_GT(bitmap->get_width(), 0);
  }
}

TEST_F(Resolve, AtlasesResolveImageAndDescriptionAndRead) {
  for (const Json& e : entriesOf({"sparrow", "packer"})) {
    SCOPED_TRACE(e.at("id").get<std::string>());
    const std::string key = e.at("key").get<std::string>();
    // The kind decides the description's extension: .xml for sparrow, .txt for packer.
    const bool sparrow = e.at("kind") == "sparrow";
    EXPECT_EQ(resolvedId(e, "images/" + key + ".png", AssetType::IMAGE), fileId(e, 0));
    // The order of "files" matters: the image is at index 0 and the description at index 1.
    EXPECT_EQ(resolvedId(e, "images/" + key + (sparrow ? ".xml" : ".txt"), AssetType::TEXT), fileId(e, 1));
    auto atlas = loadAtlas(e);
    ASSERT_TRUE(atlas);
    EXPECT_GT(atlas->get_numFrames(), 0);
  }
}

TEST_F(Resolve, SoundsAndMusicResolveAndHaveALength) {
  for (const Json& e : entriesOf({"sound", "music"})) {
    SCOPED_TRACE(e.at("id").get<std::string>());
    const bool sound = e.at("kind") == "sound";
    // Folder and asset type switch together, so a sound with key "a" is asked for as sounds/a.ogg
    // of type SOUND, and music as music/a.ogg of type MUSIC.
    const std::string id = resolvedId(e, std::string(sound ? "sounds/" : "music/") + e.at("key").get<std::string>() +
                                             ".ogg", sound ? AssetType::SOUND : AssetType::MUSIC);
    EXPECT_EQ(id, fileId(e));
    std::optional<double> ms = soundLength(id);
    ASSERT_TRUE(ms);
    EXPECT_GT(*ms, 0);
    if (e.contains("minSeconds")) {
      // soundLength gives milliseconds and the inventory gives seconds, so a minSeconds of 2.5
      // needs more than 2500.
      EXPECT_GT(*ms, e.at("minSeconds").get<double>() * 1000);
    }
  }
}

TEST_F(Resolve, DataTextsResolveAndHaveText) {
  for (const Json& e : entriesOf({"text"})) {
    SCOPED_TRACE(e.at("id").get<std::string>());
    const std::string id = resolvedId(e, "data/" + e.at("key").get<std::string>() + ".txt", AssetType::TEXT);
    EXPECT_EQ(id, fileId(e));
    std::optional<std::string> text = Assets::getText(id);
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->empty());
  }
}

TEST_F(Resolve, SongTracksComeFromTheSongsLibrary) {
  for (const Json& e : entriesOf({"track"})) {
    SCOPED_TRACE(e.at("id").get<std::string>());
    // The id is built by hand without the path rules, so it equals fileId only when the entry's
    // library is "songs".
    const std::string id = "songs:" + e.at("files").at(0).get<std::string>();
    EXPECT_EQ(id, fileId(e));
    // Either type will do, since this test doesn't fix which of the two a track is registered as.
    EXPECT_TRUE(Assets::exists(id, AssetType::SOUND) || Assets::exists(id, AssetType::MUSIC));
    std::optional<double> ms = soundLength(id);
    ASSERT_TRUE(ms);
    EXPECT_GT(*ms, 0);
  }
}

// The fonts load by their path and answer to the family names the screens
// ask for once those are made aliases of them.
TEST_F(Resolve, FontsLoadByPathAndFamilyName) {
  // Maps each font path to the name stored in the font itself. A font added to the inventory needs
  // a row here, or families.at throws.
  const std::map<std::string, std::string> families = {{"assets/fonts/vcr.ttf", "DejaVu Sans Mono"},
                                                       {"assets/fonts/pixel.otf", "DejaVu Sans"}};
  for (const Json& e : entriesOf({"font"})) {
    const std::string id = e.at("files").at(0).get<std::string>();
    SCOPED_TRACE(id);
    ASSERT_TRUE(Assets::exists(id, AssetType::FONT));
    auto bytes = Assets::getBytes(id);
    ASSERT_TRUE(bytes);
    auto font = platform::Font::registerFont(id, bytes->bytes);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName, families.at(id));
    const std::string family = e.at("family").get<std::string>();
    // The alias points at the id the font was registered under just above, so registration has to
    // come first.
    ASSERT_TRUE(platform::Font::registerFontAlias(family, id));
    // Compares pointers, so a different font returned for the family name would fail even if it
    // looked the same.
    EXPECT_EQ(platform::FontRegistry::get().resolve(family, false, false, true).font, font.get());
  }
}

TEST_F(Resolve, VideoAndModFolderAreThere) {
  const std::string video = readFile("assets/videos/daWeirdVid/dontDelete.webm");
  // readFile returns an empty string for a missing file, so this also catches a video that isn't
  // there. Beyond its size, only the first four bytes are checked; the video is not decoded.
  ASSERT_GE(video.size(), 4u);
  EXPECT_EQ(video.substr(0, 4), std::string("\x1A\x45\xDF\xA3"));
  // A missing or empty file makes the parser throw, which fails the test before the fields are
  // looked at.
  const Json meta = Json::parse(readFile("mods/introMod/_modkit_meta.json"));
  EXPECT_TRUE(meta.at("api_version").is_string());
  EXPECT_TRUE(meta.at("mod_version").is_string());
}

}  // namespace
}  // namespace gxtest::content
