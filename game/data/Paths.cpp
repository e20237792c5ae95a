/*
 * Builds asset ids from short keys by joining text, asking the asset store only where a choice
 * between libraries is open. The typed helpers add a folder and an extension and hand the result
 * to getPath, which picks the library; song tracks and fonts skip that choice and have one fixed
 * place. The current level is the only state kept here. It is held as a shared pointer to a
 * constant string, so a reader on another thread keeps a whole text even while the level is being
 * replaced.
 */
#include "game/data/Paths.h"

#include <atomic>
#include <memory>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "game/data/AssetStore.h"
#include "game/data/SongFolder.h"
#include "platform/assets/Assets.h"
#include "runtime/Numbers.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

using platform::AssetType;

// Null: no level set. Written by the main thread, read by the loader thread.
std::atomic<std::shared_ptr<const std::string>> currentLevel;

// Nothing is probed: a song without the track still gets an id. With the folder "abc", "Inst"
// gives "songs:assets/songs/abc/Inst.ogg".
std::string songTrack(const std::string& song, const char* track) {
  return "songs:assets/songs/" + songFolder(song) + "/" + track + "." + Paths::SOUND_EXT;
}

}  // namespace

std::optional<std::string> Paths::get_currentLevel() {
  // Loaded once into a local, so the null test and the copy below work on the same text even if
  // the level changes in between.
  std::shared_ptr<const std::string> level = currentLevel.load();
  if (!level) return std::nullopt;
  return *level;
}

std::optional<std::string> Paths::set_currentLevel(std::optional<std::string> name) {
  if (!name) currentLevel.store(nullptr);
  else setCurrentLevel(*name);
  // Returns the stored form, not the argument: setting "Week2" gives back "week2".
  return get_currentLevel();
}

void Paths::setCurrentLevel(const std::string& name) {
  // Each change makes a new string and never edits the old one, which lives on until its last
  // reader lets go.
  currentLevel.store(std::make_shared<const std::string>(rt::toLowerCase(name)));
}

void Paths::resetStatics() { currentLevel.store(nullptr); }

// With level "week2", the file "images/bg.png" is tried as "week2:assets/week2/images/bg.png",
// then "shared:assets/shared/images/bg.png", and ends as "assets/images/bg.png". Without a level
// "shared" is not tried either. The type serves the existence tests only and never alters the id.
std::string Paths::getPath(const std::string& file, const std::string& type, const std::optional<std::string>& library) {
  if (library) return getLibraryPath(file, library);
  if (std::shared_ptr<const std::string> level = currentLevel.load()) {
    // One store is held for both probes, so they get their answers from the same store.
    std::shared_ptr<AssetStore> store = AssetStore::current();
    std::string levelPath = getLibraryPathForce(file, *level);
    if (store->exists(levelPath, type)) return levelPath;
    std::string sharedPath = getLibraryPathForce(file, "shared");
    if (store->exists(sharedPath, type)) return sharedPath;
  }
  return getPreloadPath(file);
}

std::string Paths::getLibraryPath(const std::string& file, const std::optional<std::string>& library) {
  const std::string lib = library.value_or("preload");
  // Both names stand for the default library, whose ids carry no "library:" prefix.
  if (lib == "preload" || lib == "default") return getPreloadPath(file);
  return getLibraryPathForce(file, lib);
}

// Makes no exception for "preload" or "default": "preload" gives "preload:assets/preload/" and the
// file. getPath uses this form for the level and for "shared".
std::string Paths::getLibraryPathForce(const std::string& file, const std::string& library) {
  return library + ":assets/" + library + "/" + file;
}

std::string Paths::getPreloadPath(const std::string& file) { return "assets/" + file; }

std::string Paths::file(const std::string& file, const std::optional<std::string>& type,
                        const std::optional<std::string>& library) {
  return getPath(file, type.value_or(AssetType::TEXT), library);
}

std::string Paths::lua(const std::string& key, const std::optional<std::string>& library) {
  return getPath("data/" + key + ".lua", AssetType::TEXT, library);
}

std::string Paths::luaImage(const std::string& key, const std::optional<std::string>& library) {
  return getPath("data/" + key + ".png", AssetType::IMAGE, library);
}

std::string Paths::txt(const std::string& key, const std::optional<std::string>& library) {
  return getPath("data/" + key + ".txt", AssetType::TEXT, library);
}

std::string Paths::xml(const std::string& key, const std::optional<std::string>& library) {
  return getPath("data/" + key + ".xml", AssetType::TEXT, library);
}

std::string Paths::json(const std::string& key, const std::optional<std::string>& library) {
  return getPath("data/" + key + ".json", AssetType::TEXT, library);
}

std::string Paths::sound(const std::string& key, const std::optional<std::string>& library) {
  return getPath("sounds/" + key + "." + SOUND_EXT, AssetType::SOUND, library);
}

std::string Paths::soundRandom(const std::string& key, int32_t min, int32_t max,
                               const std::optional<std::string>& library) {
  // The number is drawn first, so only the chosen sound is looked for: key "miss" with 2 drawn
  // becomes "sounds/miss2.ogg".
  return sound(key + rt::intToString(gx::GxG::random->int_(min, max)), library);
}

std::string Paths::music(const std::string& key, const std::optional<std::string>& library) {
  return getPath("music/" + key + "." + SOUND_EXT, AssetType::MUSIC, library);
}

std::string Paths::voices(const std::string& song) { return songTrack(song, "Voices"); }

std::string Paths::inst(const std::string& song) { return songTrack(song, "Inst"); }

std::string Paths::image(const std::string& key, const std::optional<std::string>& library) {
  return getPath("images/" + key + ".png", AssetType::IMAGE, library);
}

// Fonts take no library and ignore the current level.
std::string Paths::font(const std::string& key) { return "assets/fonts/" + key; }

rt::Ref<gx::GxAtlasFrames> Paths::getSparrowAtlas(const std::string& key, const std::optional<std::string>& library) {
  // The image is resolved before its description (the probes come in that order).
  std::string source = image(key, library);
  // Resolved apart from the image, so the two can come from different libraries, such as the image
  // from the level's and the description from "shared".
  std::string description = getPath("images/" + key + ".xml", AssetType::TEXT, library);
  return gx::GxAtlasFrames::fromSparrow(rt::Value(source), rt::Value(description));
}

rt::Ref<gx::GxAtlasFrames> Paths::getPackerAtlas(const std::string& key, const std::optional<std::string>& library) {
  std::string source = image(key, library);
  std::string description = getPath("images/" + key + ".txt", AssetType::TEXT, library);
  return gx::GxAtlasFrames::fromSpriteSheetPacker(rt::Value(source), rt::Value(description));
}

GX_DEFINE_CLASS(Paths, "game.data.Paths") {
  c.staticGetter("SOUND_EXT", [] { return std::string(Paths::SOUND_EXT); })
      .staticProperty("currentLevel", &Paths::get_currentLevel, &Paths::set_currentLevel)
      .staticMethod("setCurrentLevel", &Paths::setCurrentLevel)
      .staticMethod("getPath", &Paths::getPath)
      .staticMethod("getLibraryPath", &Paths::getLibraryPath)
      .staticMethod("getLibraryPathForce", &Paths::getLibraryPathForce)
      .staticMethod("getPreloadPath", &Paths::getPreloadPath)
      .staticMethod("file", &Paths::file)
      .staticMethod("lua", &Paths::lua)
      .staticMethod("luaImage", &Paths::luaImage)
      .staticMethod("txt", &Paths::txt)
      .staticMethod("xml", &Paths::xml)
      .staticMethod("json", &Paths::json)
      .staticMethod("sound", &Paths::sound)
      .staticMethod("soundRandom", &Paths::soundRandom)
      .staticMethod("music", &Paths::music)
      .staticMethod("voices", &Paths::voices)
      .staticMethod("inst", &Paths::inst)
      .staticMethod("image", &Paths::image)
      .staticMethod("font", &Paths::font)
      .staticMethod("getSparrowAtlas", &Paths::getSparrowAtlas)
      .staticMethod("getPackerAtlas", &Paths::getPackerAtlas);
}

}  // namespace game
