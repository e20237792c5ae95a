/*
 * Builds the asset ids the screens ask for and traces a line for an image, music, sound or atlas
 * file that is absent. The id helpers hand back the id either way, so a missing file never stops
 * the caller.
 */
#include "game/screens/ScreenAssets.h"

#include <filesystem>
#include <system_error>

#include "game/data/Paths.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

// A library lists what its manifest names; the file itself may be gone.
bool fileGone(const std::string& id) {
  // "shared:images/a.png" splits into library "shared" and path "images/a.png"; an id without a
  // colon belongs to "default". A path that cannot be examined counts as gone, since exists then
  // gives false.
  const size_t colon = id.find(':');
  rt::Ref<platform::AssetLibrary> library =
      platform::Assets::getLibrary(colon == std::string::npos ? "default" : id.substr(0, colon));
  if (!library) return false;
  std::optional<std::string> path = library->getPath(colon == std::string::npos ? id : id.substr(colon + 1));
  std::error_code error;
  return path && !path->empty() && !std::filesystem::exists(*path, error);
}

std::string checked(std::string id, const char* type, const char* kind) {
  if (!platform::Assets::exists(id, type) || fileGone(id))
    GX_TRACE(std::string("Missing ") + kind + " \"" + id + "\"");
  return id;
}

}  // namespace

std::string checkedImage(const std::string& key, const std::optional<std::string>& library) {
  return checked(Paths::image(key, library), "IMAGE", "image");
}
std::string checkedMusic(const std::string& key) { return checked(Paths::music(key), "MUSIC", "music"); }
std::string checkedSound(const std::string& key) { return checked(Paths::sound(key), "SOUND", "sound"); }

// Image and frame list are checked apart, so a key lacking both gives two lines.
rt::Ref<gx::GxAtlasFrames> checkedAtlas(const std::string& key) {
  checked(Paths::getPath("images/" + key + ".png", "IMAGE"), "IMAGE", "atlas image");
  checked(Paths::getPath("images/" + key + ".xml", "TEXT"), "TEXT", "atlas frame list");
  return Paths::getSparrowAtlas(key);
}

}  // namespace game
