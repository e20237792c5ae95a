#pragma once
// The overlay: an asset library of the platform registry that answers from
// the mod files first (through the mod file index) and otherwise passes the
// request to the library it stands over. Texts, from a mod or the fallback,
// pass through the merge and append step. A mod file that cannot be read
// (past its size, or gone) is reported once ("read_mod_file") and the game's
// file answers for it. After destroy it answers "not there" to everything.
#include <optional>
#include <set>
#include <string>

#include "platform/assets/AssetLibrary.h"

namespace mods {

class ModkitAssetLibrary;
class PlatkitBackend;

class PlatkitModLibrary : public platform::AssetLibrary {
  GX_CLASS(PlatkitModLibrary, platform::AssetLibrary)
 public:
  // The back end has its index and its fallback already.
  void construct(PlatkitBackend* backend);
  void destroy();

  bool hasFallback() const { return hasFallback_; }
  const rt::Ref<platform::AssetLibrary>& fallback() const { return fallback_; }

  bool exists(const std::string& id, const std::string& type) override;
  rt::Value getAsset(const std::string& id, const std::string& type) override;
  rt::Ref<rt::Object> getAudioBuffer(const std::string& id) override;
  rt::Ref<platform::ByteArray> getBytes(const std::string& id) override;
  rt::Ref<rt::Object> getFont(const std::string& id) override;
  rt::Ref<platform::BitmapData> getImage(const std::string& id) override;
  std::optional<std::string> getPath(const std::string& id) override;
  std::optional<std::string> getText(const std::string& id) override;
  bool isLocal(const std::string& id, const std::string& type) override;
  std::vector<std::string> list(const std::string& type) override;
  Future loadAudioBuffer(const std::string& id) override;
  Future loadBytes(const std::string& id) override;
  Future loadFont(const std::string& id) override;
  Future loadImage(const std::string& id) override;
  Future loadText(const std::string& id) override;

  // The registry's type names to the index's, and back (unknown: UNKNOWN,
  // BINARY).
  static std::string PlatkitToMod(const std::optional<std::string>& type);
  static std::string ModToPlatkit(const std::optional<std::string>& type);

 private:
  bool modHas(const std::string& id) const;
  std::optional<std::vector<uint8_t>> modBytes(const std::string& id) const;
  rt::Ref<rt::Object> decodeMod(const std::string& type, const std::string& id) const;
  Future loadMod(const std::string& type, const std::string& id);
  template <class T, class Get>
  T modOrGame(const std::string& id, T mod, Get game) const;

  PlatkitBackend* b_ = nullptr;      // the back end that made the overlay
  ModkitAssetLibrary* p_ = nullptr;  // its index
  rt::Ref<platform::AssetLibrary> fallback_;
  bool hasFallback_ = false;
  mutable std::set<std::string> unread_;  // mod files that could not be read, told once each
};

}  // namespace mods
