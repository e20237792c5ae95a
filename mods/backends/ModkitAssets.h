#pragma once
// The asset system's facade: init picks the framework, makes its back end,
// builds a new mod file index over the mod folders (destroying the previous
// one) and lets the back end install itself; the other operations forward to
// the current index.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mods/backends/Framework.h"
#include "mods/backends/ModkitAssetLibrary.h"

namespace mods {

struct ModkitAssetsOptions {
  std::optional<Framework> framework;
  // A class implementing IBackend, created by name with no arguments.
  rt::Value customBackend;
  std::shared_ptr<Util::Folders> dirs;
  std::shared_ptr<ParseRules> parseRules;
  std::optional<std::vector<std::string>> ignoredFiles;
  std::shared_ptr<ExtensionMap> extensionMap;
};

class ModkitAssets {
 public:
  // The new index, or null when no back end could be made (then the
  // previous installation stays as it was).
  static rt::Ref<ModkitAssetLibrary> init(const ModkitAssetsOptions& options);
  static bool exists(const std::string& id);
  static std::optional<std::string> getText(const std::string& id);
  static std::optional<std::string> getPath(const std::string& id);
  static rt::Ref<platform::ByteArray> getBytes(const std::string& id);
  static std::vector<std::string> list(const std::optional<std::string>& type = {});
  static Framework autoDetectFramework() { return Framework::STAGEKIT; }

  // The current index (null before the first successful init).
  static const rt::Ref<ModkitAssetLibrary>& library();
  // Destroys the current index and forgets it (tests).
  static void reset();

 private:
  static rt::Ref<IBackend> makeBackend(Framework framework, const rt::Value& customBackend);
};

}  // namespace mods
