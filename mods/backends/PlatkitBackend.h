#pragma once
// The back end over the platform's asset registry: installs the overlay
// (PlatkitModLibrary) as the library "default", over the game's own default
// library as it was when a back end first asked for it (captured once per
// run, so overlays never stack).
#include "mods/backends/IBackend.h"
#include "mods/backends/PlatkitModLibrary.h"

namespace mods {

class PlatkitBackend : public rt::Object, public IBackend {
  GX_CLASS(PlatkitBackend, rt::Object)
 public:
  void construct() {}

  ModkitAssetLibrary* modkitLibrary() const override { return modkitLibrary_; }
  void setModkitLibrary(ModkitAssetLibrary* library) override { modkitLibrary_ = library; }
  const rt::Ref<PlatkitModLibrary>& modLibrary() const { return modLibrary_; }
  const rt::Ref<platform::AssetLibrary>& fallback() const { return fallback_; }

  void init() override;
  void destroy() override;
  // Once a game library is captured: the registry's library cache (audio,
  // font, image tables) is emptied.
  void clearCache() override;
  bool exists(const std::string& id) override;
  rt::Ref<platform::ByteArray> getBytes(const std::string& id) override;
  std::optional<std::string> getText(const std::string& id) override;
  std::optional<std::string> getPath(const std::string& id) override;
  std::vector<std::string> list(const std::optional<std::string>& type) override;
  std::string stripAssetsPrefix(const std::string& id) override;

  static rt::Ref<platform::AssetLibrary> getDefaultAssetLibrary();
  static void restoreDefaultAssetLibrary();
  static const rt::Ref<platform::AssetLibrary>& defaultAssetLibrary();
  // Forgets the captured library (tests).
  static void reset();

 private:
  ModkitAssetLibrary* modkitLibrary_ = nullptr;
  rt::Ref<PlatkitModLibrary> modLibrary_;
  rt::Ref<platform::AssetLibrary> fallback_;
};

}  // namespace mods
