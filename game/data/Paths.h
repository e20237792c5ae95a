#pragma once
// The rules that turn an asset's short key into an asset id of the asset
// libraries ("library:path", or a bare path for the default library). An
// explicit library wins; otherwise the current level's library, then
// "shared", each only when the asset exists there, and last the default
// library's "assets/" path whether or not it exists. Paths opens no file: it
// only asks the asset store whether an id exists.
//
// The caching screen's loader thread calls these while the main thread runs;
// the one piece of state, the current level, is an immutable text swapped
// atomically.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/graphics/frames/GxAtlasFrames.h"
#include "runtime/ClassBuilder.h"

namespace game {

class Paths : public rt::Object {
  GX_CLASS(Paths, rt::Object)
 public:

  static constexpr const char* SOUND_EXT = "ogg";

  // Missing until first set; stored lower-cased.
  static std::optional<std::string> get_currentLevel();
  static std::optional<std::string> set_currentLevel(std::optional<std::string> name);
  static void setCurrentLevel(const std::string& name);
  static void resetStatics();

  // type: one of the kit's asset types (platform::AssetType).
  static std::string getPath(const std::string& file, const std::string& type,
                             const std::optional<std::string>& library = std::nullopt);
  static std::string getLibraryPath(const std::string& file, const std::optional<std::string>& library = std::nullopt);
  static std::string getLibraryPathForce(const std::string& file, const std::string& library);
  static std::string getPreloadPath(const std::string& file);

  // A missing type counts as TEXT.
  static std::string file(const std::string& file, const std::optional<std::string>& type = std::nullopt,
                          const std::optional<std::string>& library = std::nullopt);
  static std::string lua(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  static std::string luaImage(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  static std::string txt(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  static std::string xml(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  static std::string json(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  static std::string sound(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  // key + a number from min to max inclusive, drawn from the engine's shared generator.
  static std::string soundRandom(const std::string& key, int32_t min, int32_t max,
                                 const std::optional<std::string>& library = std::nullopt);
  static std::string music(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  // The song tracks always come from the "songs" library, by the song folder rule.
  static std::string voices(const std::string& song);
  static std::string inst(const std::string& song);
  static std::string image(const std::string& key, const std::optional<std::string>& library = std::nullopt);
  // key includes its extension.
  static std::string font(const std::string& key);

  static rt::Ref<gx::GxAtlasFrames> getSparrowAtlas(const std::string& key,
                                                    const std::optional<std::string>& library = std::nullopt);
  static rt::Ref<gx::GxAtlasFrames> getPackerAtlas(const std::string& key,
                                                   const std::optional<std::string>& library = std::nullopt);
};

}  // namespace game
